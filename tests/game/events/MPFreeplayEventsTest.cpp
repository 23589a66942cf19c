// The freeplay, weather, ticker, award and score events: their payloads on
// the wire, what a client shows of them, and what the host's freeplay,
// weather, ticker and award code queues.

#include "game/events/MPFreeplayEvents.h"
#include "../SceneTestFixture.h"
#include "audio/AManager.h"
#include "game/actions/ActionHudHooks.h"
#include "game/controller/EPlayerInfo.h"
#include "game/controller/InputHooks.h"
#include "game/controller/SessionHooks.h"
#include "game/events/MPAwardEvents.h"
#include "game/events/MPEventHooks.h"
#include "game/events/MPEventStream.h"
#include "game/events/MPMatchFlowEvents.h"
#include "game/freeplay/EAchievements.h"
#include "game/freeplay/EFreeplay.h"
#include "game/freeplay/EWeatherStateMachine.h"
#include "game/sound/EGameSound.h"
#include "ge_baselib/BLRandom.h"
#include "ge_baselib/EArchiveStringTable.h"
#include "ge_baselib/EMemoryArchive.h"
#include "ge_baselib/StringsMetaList.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{

// GetText may give a null pointer, and building a std::string from null is undefined, so null
// becomes the empty string here.
std::string Narrow(const BLWString& text)
{
    const BLString narrow = text.ToNarrow();
    return narrow.GetText() != nullptr ? narrow.GetText() : "";
}

// Each hook appends one line of text to the same list, so a test can compare what was shown, on
// which display and in what order, with a single vector. One process plays both sides: a test
// queues events as the host, switches the game type and runs them as a client.
class MPFreeplayEventsTest : public SceneTest
{
protected:
    // The singletons and the texts are set up before the hooks, and a test body then starts its
    // own game. An ASSERT that fails here leaves SetUp at once, so the hooks below it would not be
    // installed.
    void SetUp() override
    {
        SceneTest::SetUp();
        EArchiveStringTable::Create()->Clear();
        EGameSound::Create();
        AManager::Create();
        // The order of the placeholders matters: the points text takes the number first and then
        // the name, while the text for several stars takes the name first and then the number.
        mDir.Write("texts.xml",
                   "<strings>\n"
                   "  <string name=\"ID_FREEPLAY_POINTS\">%d points for %s</string>\n"
                   "  <string name=\"ID_FREEPLAY_EVENT_FAILED\">%s failed</string>\n"
                   "  <string name=\"ID_MULTIPLAY_REPORTAWARDSTATE_1\">%s has a star</string>\n"
                   "  <string name=\"ID_MULTIPLAY_REPORTAWARDSTATE_MORE\">%s has %d stars</string>\n"
                   "  <string name=\"ID_MULTIPLAY_REPORTAWARD\">%s got an award</string>\n"
                   "  <string name=\"ID_TEST_FIRE\">Fire</string>\n"
                   "</strings>\n");
        StringsMetaList* strings = StringsMetaList::GetInstance();
        // The string list is a singleton, so it is emptied first and the ids resolve only to the
        // texts written above.
        strings->Clear();
        ASSERT_TRUE(strings->AddFile(BLString(PathOf("texts.xml").ToNarrow().GetText())));
        // RoundTrip creates events from their wire id and Deliver runs a whole stream, so the
        // events are installed before any test body runs. TearDown removes them again.
        InstallFreeplayEvents();

        GetInputHooks().addTickerMessage = [this](const BLWString& text)
        { mCalls.push_back("ticker " + Narrow(text)); };
        // Colours are noted as whole hundredths and cut off, not rounded: 127 of 255 is 0.498 and
        // is recorded as 49.
        GetMPEventHooks().showTickerMessage = [this](const BLWString& id, float r, float g, float b)
        {
            mCalls.push_back("line " + Narrow(id) + " " + std::to_string(int(r * 100)) + " " +
                             std::to_string(int(g * 100)) + " " + std::to_string(int(b * 100)));
        };
        SessionHooks& hud = GetSessionHooks();
        hud.setPointsText = [this](const BLString& text)
        { mCalls.push_back(std::string("points ") + text.GetText()); };
        // Only x and y are recorded, as whole numbers. The height of an incident does not show up
        // in the list.
        hud.addRadarMarker = [this](const kit::Vector& at)
        { mCalls.push_back("radar " + std::to_string(int(at.x)) + " " + std::to_string(int(at.y))); };
        // The position is left out here, as the radar line already records it. The object's id
        // comes before the incident's running number.
        hud.addIncidentEntry = [this](const BLWString& id, const kit::Vector&, int32_t object, int32_t number)
        {
            mCalls.push_back("entry " + Narrow(id) + " " + std::to_string(object) + " " +
                             std::to_string(number));
        };
        // A solved incident is written as 1 and a failed one as 0, so "finished 4 1 1500" is
        // incident 4, solved, for 1500 points.
        hud.finishIncidentEntry = [this](int32_t number, bool solved, int32_t points)
        {
            mCalls.push_back("finished " + std::to_string(number) + " " + std::to_string(solved) + " " +
                             std::to_string(points));
        };
    }

    void TearDown() override
    {
        // The hooks hold lambdas that point to this fixture, and some tests add ones that point to
        // their own local lists. Putting empty hook objects in their place keeps such a call from
        // reaching an object that is gone.
        RemoveFreeplayEvents();
        GetInputHooks() = InputHooks();
        GetSessionHooks() = SessionHooks();
        GetMPEventHooks() = MPEventHooks();
        StringsMetaList::GetInstance()->Clear();
        EWeatherStateMachine::Destroy();
        AManager::Destroy();
        EGameSound::Destroy();
        SceneTest::TearDown();
    }

    // A game of the type whose mission is a freeplay controller.
    EFreeplay* Begin(int32_t type, int32_t localPlayer = 0)
    {
        // The tests use type 3 for a host, 8 for a client and 0 for single player. The local
        // player's index is set before the controller starts, with 0 as the host's own player.
        QOR::Game* game = StartGame(type);
        game->SetLocalPlayerIndex(localPlayer);
        game->SetFreeplay(true);
        auto* freeplay = new EFreeplay();
        freeplay->Initialise(EFreeplay::kNetworkEndless, BLWString(u"4100_fp1.k7m"));
        // what the start queued (the game's speed) is not these tests' business
        game->GetEventsToClients().Clear();
        return freeplay;
    }

    static std::vector<int32_t> QueuedIds()
    {
        // Reads the queue in sending order and leaves it as it is, so a test can check the ids
        // first and deliver the same events afterwards.
        std::vector<int32_t> ids;
        const MPEventQueue& queue = QOR::Game::GetInstance()->GetEventsToClients();
        for (int32_t i = 0; i < queue.GetCount(); ++i)
            ids.push_back(queue.GetAt(i)->GetWireId());
        return ids;
    }

    // The queue written as the host's tick writes it and run as a client
    // runs the stream, with a table of its own.
    static void Deliver(MPEventQueue& queue)
    {
        // The string table is shared by the whole process. It is emptied before writing so that
        // the stream cannot lean on entries from earlier, and again before reading so that the
        // reader has only what the stream itself brings.
        EArchiveStringTable::GetInstance()->Clear();
        EMemoryArchive stream;
        // Flushing also empties the queue. Tests that expect a count of 0 after delivery therefore
        // check that running the events queued nothing new.
        queue.Flush(&stream);
        EArchiveStringTable::GetInstance()->Clear();
        EMemoryArchive reader(*stream.GetStream());
        EXPECT_EQ(ExecuteMPEventStream(&reader, -1), MPStreamResult::kDone);
    }

    std::vector<std::string> mCalls;
};

// Writes the event and reads it into a fresh one of its id.
std::unique_ptr<MPEvent> RoundTrip(MPEvent& out)
{
    // As in Deliver, writer and reader each start with an empty string table, so a string that
    // comes back must have travelled in the payload.
    EArchiveStringTable::GetInstance()->Clear();
    EMemoryArchive written;
    EXPECT_TRUE(out.Write(&written)) << out.GetName();
    EArchiveStringTable::GetInstance()->Clear();
    EMemoryArchive reader(*written.GetStream());
    // The reader gets an object chosen by the wire id alone, as a receiver would. That is also why
    // callers may cast the result to the class they wrote.
    std::unique_ptr<MPEvent> in(CreateMPEvent(out.GetWireId()));
    EXPECT_NE(in, nullptr);
    EXPECT_TRUE(in->Read(&reader));
    // Tries to read one more integer after the payload. A result above 0 would mean that Read took
    // fewer bits than Write put in, which in a stream would shift each event behind it.
    int32_t rest = 0;
    EXPECT_LE(reader.ReadInt(&rest), 0) << "the reader left bits over";
    return in;
}

TEST_F(MPFreeplayEventsTest, EveryPayloadReadsBackWithItsDefaults)
{
    MPShowFreeplayEvent show;
    EXPECT_EQ(show.mIncident, -1);
    MPGameMessageEvent message;
    // The default recipient is neither -1, which addresses everybody, nor the index of a player.
    EXPECT_EQ(message.mRecipient, -2);
    EXPECT_EQ(message.mColor.GetRed(), 255);
    EXPECT_EQ(message.mColor.GetAlpha(), 255);
    EXPECT_EQ(MPFreeplayMusicLevel().mLevel, 0.0f);
    EXPECT_EQ(MPFreeplayScore().mTotal, 0);

    // The values are picked to catch mistakes in the encoding: a target of 0 must stay 0, and the
    // negative coordinate must keep its sign.
    MPShowFreeplayEvent start(7, 0, kit::Vector(1.0f, -2.0f, 3.0f), BLWString(u"ID_TEST_FIRE"));
    const auto startIn = RoundTrip(start);
    const auto* s = static_cast<MPShowFreeplayEvent*>(startIn.get());
    EXPECT_EQ(s->mIncident, 7);
    EXPECT_EQ(s->mTargetId, 0);
    EXPECT_EQ(s->mPosition.y, -2.0f);
    EXPECT_EQ(Narrow(s->mTextId), "ID_TEST_FIRE");

    MPFinishFreeplayEvent finish(3, true, 250, BLWString(u"ID_TEST_FIRE"));
    const auto finishIn = RoundTrip(finish);
    const auto* f = static_cast<MPFinishFreeplayEvent*>(finishIn.get());
    EXPECT_EQ(f->mIncident, 3);
    EXPECT_TRUE(f->mSuccess);
    EXPECT_EQ(f->mPoints, 250);

    // Red, green and blue all differ, so swapped channels would show up in the check on blue.
    MPGameMessageEvent line(-1, BLColor(uint8_t{255}, uint8_t{0}, uint8_t{128}, uint8_t{255}),
                            BLWString(u"ID_X"));
    const auto lineIn = RoundTrip(line);
    const auto* l = static_cast<MPGameMessageEvent*>(lineIn.get());
    EXPECT_EQ(l->mRecipient, -1);
    EXPECT_EQ(l->mColor.GetBlue(), 128);
    EXPECT_EQ(Narrow(l->mTextId), "ID_X");

    MPFreeplayScore score(12345, 500, BLWString());
    const auto scoreIn = RoundTrip(score);
    EXPECT_EQ(static_cast<MPFreeplayScore*>(scoreIn.get())->mTotal, 12345);
    EXPECT_EQ(static_cast<MPFreeplayScore*>(scoreIn.get())->mGained, 500);

    // A budget can be below zero, so the sign has to survive the trip.
    MPFreeplayMoneyLeft money(-20);
    // The event made by RoundTrip lives until the end of this full expression, which is enough for
    // one check. Where several fields are checked, the pointer is kept in a variable instead.
    EXPECT_EQ(static_cast<MPFreeplayMoneyLeft*>(RoundTrip(money).get())->mBudget, -20);
    MPFreeplayMusicLevel music(0.4f);
    // The exact comparison is intended: a float must come back bit for bit, not rounded or packed.
    EXPECT_EQ(static_cast<MPFreeplayMusicLevel*>(RoundTrip(music).get())->mLevel, 0.4f);
    MPChangeWeatherEvent weather(BLWString(u"Rain"), 271.5f);
    const auto weatherIn = RoundTrip(weather);
    EXPECT_EQ(Narrow(static_cast<MPChangeWeatherEvent*>(weatherIn.get())->mState), "Rain");
    EXPECT_EQ(static_cast<MPChangeWeatherEvent*>(weatherIn.get())->mWindDirection, 271.5f);
    MPReportAwardsEvent stars(2, 4);
    const auto starsIn = RoundTrip(stars);
    EXPECT_EQ(static_cast<MPReportAwardsEvent*>(starsIn.get())->mPlayer, 2);
    EXPECT_EQ(static_cast<MPReportAwardsEvent*>(starsIn.get())->mStars, 4);
    MPPublishScoreEvent key(BLString("fp1_endless_4"));
    EXPECT_STREQ(static_cast<MPPublishScoreEvent*>(RoundTrip(key).get())->mHighscoreKey.GetText(),
                 "fp1_endless_4");
    MPPublishScoreEvent noKey;
    EXPECT_EQ(static_cast<MPPublishScoreEvent*>(RoundTrip(noKey).get())->mHighscoreKey.Length(), 0);
    MPScoreNotPublished none;
    // An event without fields still reports success when written, and adds no bits at all.
    EMemoryArchive empty;
    EXPECT_TRUE(none.Write(&empty));
    EXPECT_EQ(empty.GetSize(), 0);

    // the weather record's fourteen fields in their order
    EWeatherSettings settings;
    settings.mChangeDuration = 2.0f;
    settings.mChangeDurationOverride = 3.0f;
    settings.mFogIntensity = 0.25f;
    // The first and the last colour channel get different values, so a reversed channel order
    // would be noticed.
    settings.mFogColor[0] = 10;
    settings.mFogColor[3] = 20;
    settings.mRainIntensity = 0.5f;
    settings.mHailIntensity = 0.1f;
    settings.mMeteorIntensity = 0.2f;
    settings.mSnowIntensity = 0.3f;
    settings.mStormIntensity = 0.6f;
    settings.mWindStrength = 0.7f;
    settings.mWindDirection = 90.0f;
    settings.mFlashFrequencyFactor = 0.8f;
    settings.mSound = u"mod:Audio/FX/rain.wav";
    settings.mSound2 = u"mod:Audio/FX/thunder.wav";
    MPEnableSpecialWeatherEvent special(settings);
    EMemoryArchive record;
    special.Write(&record);
    // Each sound path costs 32 bits ahead of its text and 16 bits for each character. The 21
    // characters of the rain path make 32 + 336 = 368 bits, and the 24 of the thunder path make 32
    // + 384 = 416.
    const int32_t soundBits = 32 + 16 * settings.mSound.Length() + 32 + 16 * settings.mSound2.Length();
    // Eleven floats of 32 bits, one fog colour of 32 bits and the two strings make up the fourteen
    // fields: 352 + 32 + 784 = 1168 bits. A field added to the record changes this sum.
    EXPECT_EQ(record.GetSize(), 11 * 32 + 32 + soundBits);
    const auto specialIn = RoundTrip(special);
    const EWeatherSettings& got = static_cast<MPEnableSpecialWeatherEvent*>(specialIn.get())->mSettings;
    EXPECT_EQ(got.mChangeDurationOverride, 3.0f);
    EXPECT_EQ(got.mFogColor[0], 10);
    EXPECT_EQ(got.mFogColor[3], 20);
    EXPECT_EQ(got.mStormIntensity, 0.6f);
    EXPECT_EQ(got.mFlashFrequencyFactor, 0.8f);
    EXPECT_EQ(Narrow(got.mSound2), "mod:Audio/FX/thunder.wav");
}

TEST_F(MPFreeplayEventsTest, ATickerMessageForOnePlayerReachesOnlyThatPlayer)
{
    Begin(3);
    struct Post
    {
        int32_t player;
        bool shownOnHost;
        bool sent;
    };
    // The host is player 0 here. A line for everybody is both shown and sent, one for the host
    // itself is only shown, and one for player 2 is only sent.
    const Post posts[] = {{-1, true, true}, {0, true, false}, {2, false, true}};
    for (const Post& p : posts)
    {
        SCOPED_TRACE(p.player);
        mCalls.clear();
        MPEventQueue& queue = QOR::Game::GetInstance()->GetEventsToClients();
        // The queue and the call list are emptied for each case, so the counts below belong to
        // this one message.
        queue.Clear();
        AddTickerMessageForPlayer(BLWString(u"ID_X"), p.player, 1.0f, 0.5f, 0.0f);
        EXPECT_EQ(!mCalls.empty(), p.shownOnHost);
        // This has to be an ASSERT, because the next check reads the first entry of the queue.
        ASSERT_EQ(queue.GetCount(), p.sent ? 1 : 0);
        if (p.sent)
        {
            EXPECT_EQ(static_cast<MPGameMessageEvent*>(queue.GetAt(0))->mRecipient, p.player);
        }
    }

    // the event for player 2 on the clients of players 1, 2 and 3
    const MPGameMessageEvent forTwo(2, BLColor(uint8_t{255}, uint8_t{127}, uint8_t{0}, uint8_t{255}),
                                    BLWString(u"ID_X"));
    for (int32_t local = 1; local <= 3; ++local)
    {
        mCalls.clear();
        QOR::Game::GetInstance()->SetGameType(8);
        QOR::Game::GetInstance()->SetLocalPlayerIndex(local);
        // A new event is built from the constant one in each round, so no run can affect the next.
        MPGameMessageEvent in(forTwo.mRecipient, forTwo.mColor, forTwo.mTextId);
        in.Execute();
        // The event's bytes 255, 127 and 0 reach the hook as fractions and are noted as 100, 49
        // and 0. For players 1 and 3 the list must stay empty.
        EXPECT_EQ(mCalls,
                  local == 2 ? std::vector<std::string>{"line ID_X 100 49 0"} : std::vector<std::string>{})
            << local;
    }
    // a single-player game shows its own lines and sends none
    QOR::Game::GetInstance()->SetGameType(0);
    QOR::Game::GetInstance()->GetEventsToClients().Clear();
    AddTickerMessageForPlayer(BLWString(u"ID_X"), -1);
    EXPECT_EQ(QOR::Game::GetInstance()->GetEventsToClients().GetCount(), 0);
}

TEST_F(MPFreeplayEventsTest, TheHostAnnouncesAStartedIncidentWithItsTargetOrNone)
{
    EFreeplay* host = Begin(3);
    auto owned = std::make_unique<EFreeplayEvent>(BLWString(u"EFPRandomFire"));
    // The plain pointer is taken before the move, since afterwards the unique_ptr is empty and the
    // controller owns the incident.
    EFreeplayEvent* incident = owned.get();
    incident->SetTextId(BLWString(u"ID_TEST_FIRE"));
    host->AddEvent(std::move(owned));
    ASSERT_TRUE(host->RegisterEventStart(incident, kit::Vector(10.0f, 20.0f, 0.0f), nullptr));
    ASSERT_EQ(QueuedIds(), (std::vector<int32_t>{kMPShowFreeplayEvent}));
    // the host's own list knows no object as -1, the clients are told 0
    const std::string ownEntry = "entry ID_TEST_FIRE -1 " + std::to_string(incident->GetRunningNumber());
    // The start also reports to other hooks, such as the radar, so the entry is searched for
    // instead of comparing the whole list.
    EXPECT_NE(std::find(mCalls.begin(), mCalls.end(), ownEntry), mCalls.end());
    const auto* shown =
        static_cast<const MPShowFreeplayEvent*>(QOR::Game::GetInstance()->GetEventsToClients().GetAt(0));
    EXPECT_EQ(shown->mIncident, incident->GetRunningNumber());
    EXPECT_EQ(shown->mTargetId, 0);
    EXPECT_EQ(shown->mPosition.y, 20.0f);
    EXPECT_EQ(Narrow(shown->mTextId), "ID_TEST_FIRE");
    // the host drew a music level of its own at the start
    const int32_t tenth = static_cast<int32_t>(std::lround(host->GetMusicLevel() * 10.0f));
    EXPECT_GE(tenth, 1);
    EXPECT_LE(tenth, 8);
}

TEST_F(MPFreeplayEventsTest, AClientShowsTheHostsIncidentsScoreAndEnds)
{
    EFreeplay* freeplay = Begin(8, 1);
    // The count is taken as a base line, so the check below measures only the two incidents the
    // host announces.
    const int32_t started = freeplay->GetTriggeredCount();
    MPShowFreeplayEvent(4, 0, kit::Vector(100.0f, 200.0f, 0.0f), BLWString(u"ID_TEST_FIRE")).Execute();
    // The test creates no object 77, yet the incident is still listed, and the id is passed on to
    // the entry as it came.
    MPShowFreeplayEvent(5, 77, kit::Vector(1.0f, 2.0f, 0.0f), BLWString(u"ID_TEST_FIRE")).Execute();
    EXPECT_EQ(freeplay->GetTriggeredCount(), started + 2);

    // One score event does two jobs: the total replaces the client's points, and the gain goes
    // into the ticker line together with the text found for the id.
    MPFreeplayScore(1234567, 1500, BLWString(u"ID_TEST_FIRE")).Execute();
    EXPECT_EQ(freeplay->GetPoints(), 1234567);
    // With an empty text id the total is still taken over, but there is no ticker line and no
    // sound. Only "points 1234600" appears in the list.
    MPFreeplayScore(1234600, 33, BLWString()).Execute();
    MPShowFreeplayEventFailedEvent(BLWString(u"ID_TEST_FIRE")).Execute();
    MPFinishFreeplayEvent(4, true, 1500, BLWString(u"ID_TEST_FIRE")).Execute();
    MPFinishFreeplayEvent(5, false, 0, BLWString(u"ID_TEST_FIRE")).Execute();
    MPFreeplayMoneyLeft(4321).Execute();
    EXPECT_EQ(freeplay->GetBudget(), 4321);

    EXPECT_EQ(mCalls, (std::vector<std::string>{
                          "radar 100 200", "entry ID_TEST_FIRE -1 4", "radar 1 2", "entry ID_TEST_FIRE 77 5",
                          "points 1234567", "ticker 1500 points for Fire", "points 1234600",
                          "ticker Fire failed", "finished 4 1 1500", "finished 5 0 0"}));
    const auto& played = AManager::GetInstance()->GetPlayedSamples();
    // Five score, failure and finish events play just two sounds: one for the score with a text
    // and one for the failure. The finish events add none.
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(Narrow(played[0]), "mod:Audio/FX/misc/points.wav");
    EXPECT_EQ(Narrow(played[1]), "mod:Audio/FX/misc/failed.wav");
    // nothing went back to the host
    EXPECT_EQ(QOR::Game::GetInstance()->GetEventsToServer().GetCount(), 0);
}

TEST_F(MPFreeplayEventsTest, EachMachineDrawsItsOwnMusicLevelAndTheHostSendsOnlyChanges)
{
    EFreeplay* client = Begin(8, 1);
    std::set<int32_t> tenths;
    for (int32_t i = 0; i < 40; ++i)
    {
        // 0.95 lies outside the steps from 0.1 to 0.8, so a client that took over the host's value
        // would fail the checks below in the first round.
        MPFreeplayMusicLevel(0.95f).Execute();
        const float level = client->GetMusicLevel();
        const int32_t tenth = static_cast<int32_t>(std::lround(level * 10.0f));
        EXPECT_NEAR(level, tenth * 0.1f, 1e-5f);
        EXPECT_GE(tenth, 1);
        EXPECT_LE(tenth, 8);
        tenths.insert(tenth);
    }
    // the host's 0.95 is never taken, and the draws differ
    EXPECT_GE(tenths.size(), 2u);

    // The next part needs a host game with its own queue and controller. The client pointer from
    // above is not used after this.
    QOR::Game::Destroy();
    EFreeplay* host = Begin(3);
    host->SetBudget(1000);
    host->PushNetworkState();
    // The second push has no new budget to report. Only values that differ from the last ones sent
    // are queued, so one money event is expected for two pushes.
    host->PushNetworkState();
    // the music level has not changed from the 0 last sent
    EXPECT_EQ(QueuedIds(), (std::vector<int32_t>{kMPFreeplayMoneyLeft}));
    host->SetBudget(900);
    host->PushNetworkState();
    EXPECT_EQ(QueuedIds().size(), 2u);
    EXPECT_EQ(QueuedIds().back(), kMPFreeplayMoneyLeft);
    // Draws and pushes until a third event is queued. The limit of 40 makes a level that is never
    // sent fail the check below instead of looping forever.
    for (int32_t i = 0; i < 40 && QueuedIds().size() == 2u; ++i)
    {
        host->ChooseMusicLevel();
        host->PushNetworkState();
    }
    EXPECT_EQ(QueuedIds().back(), kMPFreeplayMusicLevel);
    // a single-player freeplay tells nobody
    QOR::Game::GetInstance()->GetEventsToClients().Clear();
    // The same controller goes on as single player. Its budget does change, from 900 to 5, so the
    // empty queue is due to the game type and not to an unchanged value.
    QOR::Game::GetInstance()->SetGameType(0);
    host->SetBudget(5);
    host->PushNetworkState();
    EXPECT_EQ(QOR::Game::GetInstance()->GetEventsToClients().GetCount(), 0);
}

TEST_F(MPFreeplayEventsTest, TheHostsFinishedIncidentReachesTheClientByItsClassName)
{
    EFreeplay* host = Begin(3);
    auto owned = std::make_unique<EFreeplayEvent>(BLWString(u"EFPRandomFire"));
    EFreeplayEvent* incident = owned.get();
    host->AddEvent(std::move(owned));
    incident->SetTextId(BLWString(u"ID_TEST_FIRE"));
    // The incident is made active and numbered by hand instead of through RegisterEventStart, so
    // the queue holds no start event and the number is known.
    incident->SetActive(true);
    incident->SetRunningNumber(6);
    // The first flag says whether the incident was solved, the second whether a message is shown.
    // A failure with a message sends the failed line and then the finish, but no score.
    host->FinishEvent(incident, false, true);
    EXPECT_EQ(QueuedIds(), (std::vector<int32_t>{kMPShowFreeplayEventFailedEvent, kMPFinishFreeplayEvent}));
    const auto* finish =
        static_cast<const MPFinishFreeplayEvent*>(QOR::Game::GetInstance()->GetEventsToClients().GetAt(1));
    EXPECT_EQ(finish->mIncident, 6);
    EXPECT_FALSE(finish->mSuccess);
    // The class name is sent, not the text id set above. The client can tell from it which kind of
    // incident has ended.
    EXPECT_EQ(Narrow(finish->mClassName), "EFPRandomFire");

    // delivered to a client of player 1
    MPEventQueue& queue = QOR::Game::GetInstance()->GetEventsToClients();
    QOR::Game::GetInstance()->SetGameType(8);
    QOR::Game::GetInstance()->SetLocalPlayerIndex(1);
    // The host has already noted its own lines for this incident, so they are dropped before the
    // client's part begins.
    mCalls.clear();
    Deliver(queue);
    EXPECT_EQ(mCalls, (std::vector<std::string>{"ticker Fire failed", "finished 6 0 0"}));
}

TEST_F(MPFreeplayEventsTest, TheClientsSpecialWeatherTakesTheHostsDirectionAndAtLeastATenthToChange)
{
    EWeatherStateMachine* weather = EWeatherStateMachine::Create();
    auto sunny = std::make_unique<EWeatherState>();
    sunny->mName = u"Sunny";
    weather->GetStates().Append(std::move(sunny));
    QOR::Game* game = StartGame(3);

    // the host: the special state's record first, then its state change
    EWeatherSettings& special = weather->ClaimSpecialState();
    special.mChangeDuration = 0.0f;
    special.mRainIntensity = 0.75f;
    weather->ActivateSpecialState();
    // The order matters to a client: the record creates its special state, and the change that
    // follows can then switch to it by name.
    EXPECT_EQ(QueuedIds(), (std::vector<int32_t>{kMPEnableSpecialWeatherEvent, kMPChangeWeatherEvent}));
    // Copied now, because the machine that owns this state is destroyed before the comparison.
    const float hostWind = weather->GetSpecialState()->mSettings.mWindDirection;

    // a client with its own machine follows the stream
    EWeatherStateMachine::Destroy();
    weather = EWeatherStateMachine::Create();
    auto clientSunny = std::make_unique<EWeatherState>();
    clientSunny->mName = u"Sunny";
    weather->GetStates().Append(std::move(clientSunny));
    // The type is switched before the client's first state is set, so that change is made as a
    // client while the host's two events still wait in the queue.
    game->SetGameType(8);
    weather->SetStateByName(BLWString(u"Sunny"), 10.0f);
    Deliver(game->GetEventsToClients());
    ASSERT_NE(weather->GetSpecialState(), nullptr);
    EXPECT_EQ(weather->GetCurrentState(), weather->GetSpecialState());
    EXPECT_EQ(weather->GetSpecialState()->mSettings.mWindDirection, hostWind);
    EXPECT_EQ(weather->GetSpecialState()->mSettings.mRainIntensity, 0.75f);
    // The host's duration was 0. The client raises it to its lower limit of 0.1, while the rain
    // intensity is taken unchanged.
    EXPECT_FLOAT_EQ(weather->GetSpecialState()->mSettings.mChangeDuration, 0.1f);
    // The state that was current before the special one is remembered as well, here the one the
    // client had set itself.
    EXPECT_EQ(Narrow(weather->GetStateBeforeSpecial()->mName), "Sunny");
    // the client tells nobody
    EXPECT_EQ(game->GetEventsToClients().GetCount(), 0);

    // a later change by name, and an unknown name changing nothing
    MPChangeWeatherEvent(BLWString(u"sunny"), 45.0f).Execute();
    // The event spelled the name "sunny", so state names are matched without regard to case, and
    // the state keeps its own spelling.
    EXPECT_EQ(Narrow(weather->GetCurrentStateName()), "Sunny");
    EXPECT_EQ(weather->GetCurrentState()->mSettings.mWindDirection, 45.0f);
    MPChangeWeatherEvent(BLWString(u"Blizzard"), 90.0f).Execute();
    EXPECT_EQ(Narrow(weather->GetCurrentStateName()), "Sunny");
}

TEST_F(MPFreeplayEventsTest, StarsAndAwardsGoToEveryConnectedPlayer)
{
    QOR::Game* host = StartGame(3);
    for (int32_t slot = 0; slot < 3; ++slot)
    {
        host->GetPlayerSlot(slot)->SetConnected(true);
        host->GetPlayerSlot(slot)->SetName(BLWString(slot == 0 ? u"host" : slot == 1 ? u"one" : u"two"));
    }
    host->GetPlayerSlot(1)->SetStars(3);
    host->ReportAwards(host->GetPlayerSlot(1));
    // The reports go out in slot order. Slot 1, whose award it is, gets the reception event right
    // behind its own stars and before the report for slot 2.
    EXPECT_EQ(QueuedIds(), (std::vector<int32_t>{kMPReportAwardsEvent, kMPReportAwardsEvent,
                                                 kMPReportAwardReceptionEvent, kMPReportAwardsEvent}));
    EXPECT_EQ(static_cast<MPReportAwardsEvent*>(host->GetEventsToClients().GetAt(1))->mStars, 3);

    // on a client: the stars are taken (within what a record holds)
    host->SetGameType(8);
    host->SetLocalPlayerIndex(2);
    // The slots are the ones the host just used, so the 3 stars are removed first. Otherwise the
    // value below could not be told from an old one.
    host->GetPlayerSlot(1)->SetStars(0);
    host->GetEventsToClients().Clear();
    mCalls.clear();
    MPReportAwardsEvent(1, 1).Execute();
    // More stars than a record can hold are cut to kMaxStars, and the ticker names the reduced
    // number, not 1000.
    MPReportAwardsEvent(2, 1000).Execute();
    // Indices 9 and -1 belong to none of the players set up here. Both events are ignored and
    // leave no ticker line.
    MPReportAwardsEvent(9, 2).Execute();
    MPReportAwardsEvent(-1, 2).Execute();
    EXPECT_EQ(host->GetPlayerSlot(1)->GetStars(), 1);
    EXPECT_EQ(host->GetPlayerSlot(2)->GetStars(), EPlayerInfo::kMaxStars);
    EXPECT_EQ(mCalls, (std::vector<std::string>{"ticker one has a star",
                                                "ticker two has " + std::to_string(EPlayerInfo::kMaxStars) +
                                                    " stars"}));
}

TEST_F(MPFreeplayEventsTest, TheScoreStepsReachTheLobbyFinishDialog)
{
    StartGame(3);
    SendScorePublished(BLString("fp2_challenge_3"));
    SendScoreNotPublished();
    EXPECT_EQ(QueuedIds(), (std::vector<int32_t>{kMPPublishScoreEvent, kMPScoreNotPublished}));
    // The hooks are set only after the host has sent both events, so the lines in the list come
    // from the delivery.
    GetMPEventHooks().scorePublished = [this](const BLString& key)
    { mCalls.push_back(std::string("published ") + key.GetText()); };
    GetMPEventHooks().scoreNotPublished = [this] { mCalls.push_back("not published"); };
    QOR::Game::GetInstance()->SetGameType(8);
    Deliver(QOR::Game::GetInstance()->GetEventsToClients());
    EXPECT_EQ(mCalls, (std::vector<std::string>{"published fp2_challenge_3", "not published"}));
}

} // namespace

namespace
{

// An incident worth a fixed score.
class ScoredIncident : public EFreeplayEvent
{
public:
    explicit ScoredIncident(const BLWString& className) : EFreeplayEvent(className) {}
    // A fixed score makes the points and the ticker text below predictable.
    int32_t GetScore() override { return 150; }
};

TEST_F(MPFreeplayEventsTest, ABudgetAndAMusicLevelChangedInOneTickGoMoneyFirstAndTheClientDrawsItsOwnLevel)
{
    EFreeplay* host = Begin(3);
    host->SetBudget(7000);
    // A fixed seed makes the host's draw the same in each run.
    BLSRand(11);
    host->ChooseMusicLevel();
    const float hostLevel = host->GetMusicLevel();
    host->PushNetworkState();
    // The push writes the budget before the music level, and the check on index 1 below depends on
    // that order.
    ASSERT_EQ(QueuedIds(), (std::vector<int32_t>{kMPFreeplayMoneyLeft, kMPFreeplayMusicLevel}));
    EXPECT_EQ(
        static_cast<MPFreeplayMusicLevel*>(QOR::Game::GetInstance()->GetEventsToClients().GetAt(1))->mLevel,
        hostLevel);

    // the client of player 1: the host's budget, a level of its own draw
    QOR::Game* game = QOR::Game::GetInstance();
    game->SetGameType(8);
    game->SetLocalPlayerIndex(1);
    // Host and client share this controller, so its budget and level are reset. The values checked
    // at the end can then only come from the delivery.
    host->SetBudget(0);
    host->SetMusicLevelState(0.0f, 0.0f);
    BLSRand(12345);
    // Repeats the client's own formula: a remainder of 3 gives 0.1 + 0.3 = 0.4, and the range runs
    // from 0.1 to 0.8.
    const float expected = 0.1f + 0.1f * static_cast<float>(BLRand() % 8);
    // The prediction used up a random number, so the seed is set again. The client must then draw
    // the same number first; another draw ahead of it during delivery would break the match.
    BLSRand(12345);
    Deliver(game->GetEventsToClients());
    EXPECT_EQ(host->GetBudget(), 7000);
    EXPECT_FLOAT_EQ(host->GetMusicLevel(), expected);
}

TEST_F(MPFreeplayEventsTest, ASolvedIncidentWithoutTheHostsMessageStillShowsThePointsOnTheClient)
{
    EAchievements* achievements = EAchievements::Create();
    EFreeplay* host = Begin(3);
    auto owned = std::make_unique<ScoredIncident>(BLWString(u"EFPRiotMob"));
    EFreeplayEvent* incident = owned.get();
    host->AddEvent(std::move(owned));
    incident->SetTextId(BLWString(u"ID_TEST_FIRE"));
    incident->SetActive(true);
    incident->SetRunningNumber(2);
    mCalls.clear();
    // Solved, but without a message on the host. The score event still carries the text, so the
    // client shows its ticker line.
    host->FinishEvent(incident, true, false);
    // the host shows no message of its own
    for (const std::string& call : mCalls)
        EXPECT_EQ(call.rfind("ticker", 0), std::string::npos) << call;
    EXPECT_EQ(QueuedIds(), (std::vector<int32_t>{kMPFreeplayScore, kMPFinishFreeplayEvent}));
    // the host counted the class once
    EXPECT_EQ(achievements->mMultiplayerSolved, 1);
    // The mask holds one bit for each class of incident, and for this class it is bit 1.
    EXPECT_EQ(achievements->mClassMask, 1 << 1);

    QOR::Game* game = QOR::Game::GetInstance();
    game->SetGameType(8);
    game->SetLocalPlayerIndex(1);
    std::vector<std::string> highlights;
    // Both hooks refer to a list local to this test, so they must not be called once the body has
    // returned. TearDown replaces them.
    GetSessionHooks().highlightCountdown = [&highlights](int32_t, float)
    { highlights.push_back("countdown"); };
    GetSessionHooks().highlightBudget = [&highlights](int32_t, float) { highlights.push_back("budget"); };
    // Only the mask is cleared. The counter stays at 1, so the client's own count must bring it to
    // 2 and set the same bit again.
    achievements->mClassMask = 0;
    mCalls.clear();
    Deliver(game->GetEventsToClients());
    // 250 is the host's new total and 150 the gain, both from the one score event. The finish
    // event then brings the 150 once more for the incident's entry.
    EXPECT_EQ(mCalls,
              (std::vector<std::string>{"points 250", "ticker 150 points for Fire", "finished 2 1 150"}));
    // In this endless game the gain lights up the countdown on the client and leaves the budget
    // display alone.
    EXPECT_EQ(highlights, (std::vector<std::string>{"countdown"}));
    // the client counted the host's class for its own record
    EXPECT_EQ(achievements->mMultiplayerSolved, 2);
    EXPECT_EQ(achievements->mClassMask, 1 << 1);
    EAchievements::Destroy();
}

} // namespace

// The host's end of a match reaches its clients: each takes the host's
// points and shows the result with the host's texts (a finish by the host's
// player reads as the mission's end on a client).
TEST_F(MPFreeplayEventsTest, TheHostsMatchEndFinishesTheClientsFreeplayWithTheHostsPoints)
{
    std::vector<std::string> results;
    // The same hook serves both sides, so the list is emptied between the host's result and the
    // client's.
    GetSessionHooks().showFreeplayResult = [&results](const BLWString& title, const BLWString& reason)
    { results.push_back(Narrow(title) + " " + Narrow(reason)); };
    EFreeplay* host = Begin(3);
    host->SetPoints(4200);
    host->EndFreeplay(BLWString(u"ID_FREEPLAY_FINISHED_BY_USER"), BLWString(u"ID_TEST_FIRE"));
    // the end first, then the pause it makes
    ASSERT_EQ(QueuedIds(), (std::vector<int32_t>{kMPMatchFinishedEvent, kMPChangeSpeedEvent}));
    EXPECT_EQ(results, (std::vector<std::string>{"ID_FREEPLAY_FINISHED_BY_USER ID_TEST_FIRE"}));

    // delivered to a client whose own count was another
    QOR::Game* game = QOR::Game::GetInstance();
    game->SetGameType(8);
    game->SetLocalPlayerIndex(1);
    // The host's end paused the one game that both sides share. It is resumed and checked first,
    // so that the pause found later must come from the delivered events.
    game->Resume();
    ASSERT_FALSE(game->IsPaused());
    // A count other than the host's 4200 shows that the client's points are overwritten and not
    // kept or added to.
    host->SetPoints(10);
    results.clear();
    Deliver(game->GetEventsToClients());
    EXPECT_EQ(host->GetPoints(), 4200);
    EXPECT_TRUE(game->IsPaused());
    // Only the title is changed for the client; the reason arrives as the host gave it.
    EXPECT_EQ(results, (std::vector<std::string>{"ID_FREEPLAY_MISSION_FINISHED ID_TEST_FIRE"}));
    // a client tells nobody
    EXPECT_EQ(game->GetEventsToClients().GetCount(), 0);
    game->SetGameType(0);
}
