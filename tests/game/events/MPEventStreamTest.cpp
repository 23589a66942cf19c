// The event stream: the factory's table, the receive loop's steps and its
// refusals, the immediate write and the queues' flush.

#include "game/events/MPEventStream.h"
#include "../SceneTestFixture.h"
#include "game/events/MPChangeModelAsfEvent.h"
#include "game/events/MPCommandEvents.h"
#include "game/events/MPCommandPosEvents.h"
#include "game/events/MPDisconnectionReasonEvent.h"
#include "game/events/MPEventIds.h"
#include "game/events/MPLoadEvents.h"
#include "game/events/MPOrderEvents.h"
#include "game/events/MPPrototypeEvents.h"
#include "game/events/MPSceneEvents.h"
#include "game/events/MPSessionEvents.h"
#include "ge_baselib/EArchiveStringTable.h"
#include "ge_baselib/EMemoryArchive.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace
{

// The bits of a written stream as text, for comparing two streams.
std::string BitsOf(const EMemoryArchive& archive)
{
    const int32_t bits = const_cast<EMemoryArchive&>(archive).GetSize();
    // Rounded up to whole bytes, so 65 bits take 9. The loop below stops at the bit count, which
    // keeps the padding of the last byte out of the comparison.
    std::vector<uint8_t> bytes(static_cast<size_t>((bits + 7) / 8));
    archive.CopyTo(bytes.data(), static_cast<int32_t>(bytes.size()));
    std::string out;
    // The highest bit of a byte comes first: bit 9 of the stream is in byte 1, shifted down by 6.
    for (int32_t k = 0; k < bits; ++k)
        out.push_back(((bytes[static_cast<size_t>(k / 8)] >> (7 - k % 8)) & 1) != 0 ? '1' : '0');
    return out;
}

// A reader over the first `bits` bits of what was written.
std::unique_ptr<EMemoryArchive> ReaderOf(const EMemoryArchive& written, int32_t bits = -1)
{
    const int32_t all = const_cast<EMemoryArchive&>(written).GetSize();
    // The spare byte keeps the buffer from being empty when nothing was written, so data() points
    // at real storage.
    std::vector<uint8_t> bytes(static_cast<size_t>((all + 7) / 8) + 1);
    written.CopyTo(bytes.data(), static_cast<int32_t>(bytes.size()));
    auto reader = std::make_unique<EMemoryArchive>();
    // A negative count means the whole stream, while 0 gives an empty reader. The count must not
    // exceed what was written, as it is not checked here.
    reader->AppendBits(bytes.data(), bits < 0 ? all : bits);
    return reader;
}

// A running game of type 3 with four connected slots, of which only 1 and 2 have names. The tests
// write events into an archive, copy it into a reader and look at the game after
// ExecuteMPEventStream has run it.
class MPEventStreamTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // The table is shared by the whole process. A string left from an earlier test would be
        // written as a short reference and change the sizes and bits compared here.
        EArchiveStringTable::Create()->Clear();
        mGame = StartGame(3);
        // players 1 and 2 have been admitted, player 3 has only connected
        for (int32_t i = 0; i < 4; ++i)
            mGame->GetPlayerSlot(i)->SetConnected(true);
        // The name is what marks a player as admitted: events from a connected player without one
        // are read but not run.
        mGame->GetPlayerSlot(1)->SetName(BLWString(u"one"));
        mGame->GetPlayerSlot(2)->SetName(BLWString(u"two"));
    }

    // Writes the event into the stream as the queues do.
    static void Put(EMemoryArchive* stream, MPEvent* event) { WriteMPEventNow(stream, event); }

    QOR::Game* mGame = nullptr;
};

TEST_F(MPEventStreamTest, TheFactoryMakesEveryClassOfTheTableByItsIdAndNothingOutside)
{
    const std::set<int32_t> clientIds = {8,  9,  10, 12, 14, 52, 58, 59, 60,
                                         66, 70, 72, 75, 89, 90, 91, 92, 102};
    int32_t made = 0;
    for (int32_t id = 0; id <= kMPLastEventId; ++id)
    {
        // The caller owns what the factory returns, hence the unique_ptr around each call.
        const std::unique_ptr<MPEvent> event(CreateMPEvent(id));
        if (event == nullptr)
            continue;
        ++made;
        EXPECT_EQ(event->GetWireId(), id);
        // Checks both directions: a listed id whose class has no sender fails, and so does an
        // unlisted one whose class has one.
        EXPECT_EQ(event->HasSender(), clientIds.count(id) == 1) << event->GetName();
        if (event->HasSender())
        {
            // The cast relies on HasSender being true for client events alone. The sender stays -1
            // until the receive loop fills it in.
            EXPECT_EQ(static_cast<MPClientEvent*>(event.get())->GetSender(), -1) << id;
        }
    }
    // every class the program has so far, the reason event among them
    EXPECT_GE(made, 48);
    const std::unique_ptr<MPEvent> reason(CreateMPEvent(kMPDisconnectionReasonEvent));
    ASSERT_NE(reason, nullptr);
    EXPECT_STREQ(reason->GetName(), "MPDisconnectionReasonEvent");
    // One step past either end of the table and the extremes of the type must all give null.
    for (const int32_t outside :
         {-1, kMPLastEventId + 1, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()})
        EXPECT_EQ(CreateMPEvent(outside), nullptr) << outside;
}

TEST_F(MPEventStreamTest, EveryIdUpToTheLastMakesAClassOfItsOwnName)
{
    std::set<std::string> names;
    for (int32_t id = 0; id <= kMPLastEventId; ++id)
    {
        const std::unique_ptr<MPEvent> event(CreateMPEvent(id));
        // No gaps are allowed here, unlike in the test above, which passes over ids that create
        // nothing.
        ASSERT_NE(event, nullptr) << id;
        EXPECT_EQ(event->GetWireId(), id);
        // insert reports false for a name already in the set, so two ids that make the same class
        // are caught.
        EXPECT_TRUE(names.insert(event->GetName()).second) << event->GetName();
    }
    // Ids count from 0, which makes one more name than the last id.
    EXPECT_EQ(names.size(), static_cast<size_t>(kMPLastEventId + 1));
    EXPECT_EQ(names.count("MPPlaySupervisorVideo"), 1u);
    EXPECT_EQ(names.count("MPScoreNotPublished"), 1u);
    EXPECT_EQ(names.count("MPChatEvent"), 1u);
}

// An event of the id's class as a peer sends it: the defaults, except where
// a class has nothing to send without its name.
std::unique_ptr<MPEvent> SentForm(int32_t id)
{
    if (id == kMPCommandEvent)
        return std::make_unique<MPCommandEvent>(BLString("MoveTo"), nullptr, kit::Vector(1.0f, 2.0f, 3.0f),
                                                0);
    if (id == kMPOrderEvent)
    {
        EOrder order;
        order.mPrototype = u"mod:Prototypes/Vehicles/van.k7p";
        order.mCrew = {BLWString(u"mod:Prototypes/Persons/medic.k7p")};
        return std::make_unique<MPOrderEvent>(order);
    }
    // Null for an id that creates nothing; the caller has to check.
    return std::unique_ptr<MPEvent>(CreateMPEvent(id));
}

TEST_F(MPEventStreamTest, EveryClassReadsBackWhatItWrote)
{
    for (int32_t id = 0; id <= kMPLastEventId; ++id)
    {
        const std::unique_ptr<MPEvent> out = SentForm(id);
        if (out == nullptr)
            continue;
        SCOPED_TRACE(out->GetName());
        // The table is emptied before each of the two writes. Otherwise the second would find its
        // strings known and write references of 32 bits in place of the text, and equal events
        // would give different bits.
        EArchiveStringTable::GetInstance()->Clear();
        EMemoryArchive first;
        // Called directly, so the stream holds no id and Read can begin at its first bit.
        out->Write(&first);

        // the reader has a table of its own
        EArchiveStringTable::GetInstance()->Clear();
        const auto reader = ReaderOf(first);
        const std::unique_ptr<MPEvent> in(CreateMPEvent(id));
        EXPECT_TRUE(in->Read(reader.get()));
        // Asked as well because a plain value cut short does not by itself keep an event from
        // running, as the test with the cut payload shows.
        EXPECT_FALSE(reader->HasReadFailed());
        EArchiveStringTable::GetInstance()->Clear();
        EMemoryArchive second;
        in->Write(&second);
        // Comparing the bits needs no knowledge of the fields of a class. It shows that reading
        // and writing agree on order and widths; apart from the two forms above, the values are
        // defaults.
        EXPECT_EQ(BitsOf(second), BitsOf(first));
    }
}

TEST_F(MPEventStreamTest, TheReasonEventCarriesItsTextIdAsANarrowString)
{
    EMemoryArchive stream;
    // Writes the id as well as the payload. The text has 23 letters and takes 23 bytes: with the
    // length in front there is no extra byte, as a table string has. In all, 248 bits.
    mGame->WriteDisconnectionReason("ID_MULTIPLAYER_GAMEFULL", &stream);
    // the id, then a 32-bit length and the bytes
    EXPECT_EQ(stream.GetSize(), 32 + 32 + 8 * 23);
    const auto reader = ReaderOf(stream);
    int32_t id = 0;
    // Takes the id off the stream, since Read expects to stand at the payload.
    ASSERT_GT(reader->ReadInt(&id), 0);
    EXPECT_EQ(id, kMPDisconnectionReasonEvent);
    MPDisconnectionReasonEvent in;
    ASSERT_TRUE(in.Read(reader.get()));
    EXPECT_STREQ(in.GetReason().GetText(), "ID_MULTIPLAYER_GAMEFULL");

    // an empty reason is read as one, not as a failure
    EMemoryArchive empty;
    Put(&empty, new MPDisconnectionReasonEvent(BLString("")));
    const auto emptyReader = ReaderOf(empty);
    ASSERT_GT(emptyReader->ReadInt(&id), 0);
    // Starts with a text so that the empty reason has to replace it. An event that was empty from
    // the start would pass even if Read did nothing.
    MPDisconnectionReasonEvent none(BLString("kept"));
    EXPECT_TRUE(none.Read(emptyReader.get()));
    EXPECT_EQ(none.GetReason().Length(), 0);
}

TEST_F(MPEventStreamTest, AnEmptyStreamRunsNothing)
{
    // Some player other than nobody, so that a change to the default would show.
    mGame->SetActivePlayer(1);
    EMemoryArchive empty;
    EXPECT_EQ(ExecuteMPEventStream(&empty, -1), MPStreamResult::kDone);
    EXPECT_EQ(mGame->GetActivePlayerIndex(), 1);
}

TEST_F(MPEventStreamTest, EventsRunInStreamOrder)
{
    EMemoryArchive stream;
    // The first and third event set the same value and the second a different one: a final player
    // of 3 shows that the third ran after the first, and the tick shows that the middle one ran
    // too. The events are handed over to Put and not touched again.
    Put(&stream, new MPSetActivePlayerEvent(2));
    Put(&stream, new MPSyncEvent(40));
    Put(&stream, new MPSetActivePlayerEvent(3));
    const auto reader = ReaderOf(stream);
    EXPECT_EQ(ExecuteMPEventStream(reader.get(), -1), MPStreamResult::kDone);
    EXPECT_EQ(mGame->GetActivePlayerIndex(), 3);
    EXPECT_EQ(mGame->GetServerTick(), 40);
}

TEST_F(MPEventStreamTest, APayloadCutInsideAValueRunsWithDefaultsAndNothingAfterIt)
{
    // Differs from both the default of -1 and the 2 of the first event, so the check at the end
    // can tell which event ran last.
    mGame->SetActivePlayer(1);
    EMemoryArchive stream;
    Put(&stream, new MPSetActivePlayerEvent(2));
    // Has to be taken before the next Put, while the size still marks where the second event
    // begins.
    const int32_t cutAt = stream.GetSize() + 32 + 20; // inside the second's player
    Put(&stream, new MPSetActivePlayerEvent(3));
    Put(&stream, new MPSyncEvent(40));
    const auto reader = ReaderOf(stream, cutAt);
    // A cut inside a plain value is a normal end of the stream. A cut inside a table string is
    // not: that gives kBroken in the test of damaged events.
    EXPECT_EQ(ExecuteMPEventStream(reader.get(), -1), MPStreamResult::kDone);
    // the cut event ran with its default player (-1: nobody)
    EXPECT_EQ(mGame->GetActivePlayerIndex(), -1);
    // Still the value from before any sync: that event lies wholly behind the cut.
    EXPECT_EQ(mGame->GetServerTick(), -1);
}

TEST_F(MPEventStreamTest, AnIdAfterABoolStraddlesTheBytes)
{
    EMemoryArchive stream;
    Put(&stream, new MPChangeModelAsfEvent(-5, true)); // id, int, bool: 65 bits
    Put(&stream, new MPSetActivePlayerEvent(2));
    // The second event fills whole bytes, so the odd bit of the first remains. Its id therefore
    // starts at the second bit of the ninth byte, and a reader that worked in whole bytes would
    // get a wrong number.
    EXPECT_EQ(stream.GetSize() % 8, 1);
    const auto reader = ReaderOf(stream);
    EXPECT_EQ(ExecuteMPEventStream(reader.get(), -1), MPStreamResult::kDone);
    EXPECT_EQ(mGame->GetActivePlayerIndex(), 2);
}

TEST_F(MPEventStreamTest, AnIdThatCreatesNothingIsSkippedAndTheNext32BitsAreTheNextId)
{
    for (const int32_t unknown : {kMPLastEventId + 1, -1, 1000})
    {
        SCOPED_TRACE(unknown);
        // Put back in each round, since the round before left the player at 2 and the check would
        // pass without anything having run.
        mGame->SetActivePlayer(1);
        EMemoryArchive stream;
        // Just the number, with no payload. The stream holds no lengths, so the loop cannot skip
        // the content of an event it does not know and takes the next bits as an id.
        stream.WriteInt(unknown);
        Put(&stream, new MPSetActivePlayerEvent(2));
        const auto reader = ReaderOf(stream);
        EXPECT_EQ(ExecuteMPEventStream(reader.get(), -1), MPStreamResult::kDone);
        EXPECT_EQ(mGame->GetActivePlayerIndex(), 2);
    }
}

TEST_F(MPEventStreamTest, ATableStringTravelsOnceAndAsItsFirstSpelling)
{
    EArchiveStringTable* table = EArchiveStringTable::GetInstance();
    EMemoryArchive stream;
    MPChangePrototypeEvent first;
    first.mObjectId = 4;
    first.mFile = BLWString(u"Prototypes/Car.k7p");
    first.Write(&stream);
    const int32_t firstBits = stream.GetSize();
    // Object id, one flag bit and the text of 18 letters with one byte more: 185 bits.
    EXPECT_EQ(firstBits, 32 + 1 + 8 * 19);
    MPChangePrototypeEvent again;
    again.mObjectId = 5;
    again.mFile = BLWString(u"PROTOTYPES/car.K7P");
    again.Write(&stream);
    // The spelling differs only in case, so it counts as the same string: the flag bit and a
    // 32-bit reference take the place of the text, 65 bits in all.
    EXPECT_EQ(stream.GetSize() - firstBits, 32 + 1 + 32);
    // With the table empty the same string is new again and travels in full, this time in its own
    // spelling.
    table->Clear();
    const int32_t beforeThird = stream.GetSize();
    again.Write(&stream);
    EXPECT_EQ(stream.GetSize() - beforeThird, 32 + 1 + 8 * 19);

    // Reading starts with an empty table, as the writing did. References mean something only if
    // both sides add and clear at the same points of the stream.
    table->Clear();
    const auto reader = ReaderOf(stream);
    MPChangePrototypeEvent in;
    ASSERT_TRUE(in.Read(reader.get()));
    ASSERT_TRUE(in.Read(reader.get()));
    // The id is from the second event although the file below has the first one's spelling: the
    // reference led to the entry in the table.
    EXPECT_EQ(in.mObjectId, 5);
    EXPECT_EQ(in.mFile, BLWString(u"Prototypes/Car.k7p"));
    // Matches the writer's Clear before the third event.
    table->Clear();
    ASSERT_TRUE(in.Read(reader.get()));
    EXPECT_EQ(in.mFile, BLWString(u"PROTOTYPES/car.K7P"));
}

TEST_F(MPEventStreamTest, AClientEventGetsTheSenderBeforeItRuns)
{
    EMemoryArchive stream;
    // The event holds no player of its own; who has loaded the map follows from the sender given
    // to the loop.
    Put(&stream, new MPMapLoadedEvent());
    const auto reader = ReaderOf(stream);
    // the client in slot 1 is player 2
    EXPECT_EQ(ExecuteMPEventStream(reader.get(), 2), MPStreamResult::kDone);
    // The neighbouring slots are checked too, which would reveal a sender index that is off by
    // one.
    EXPECT_TRUE(mGame->GetPlayerSlot(2)->IsMapLoaded());
    EXPECT_FALSE(mGame->GetPlayerSlot(1)->IsMapLoaded());
    EXPECT_FALSE(mGame->GetPlayerSlot(0)->IsMapLoaded());
}

TEST_F(MPEventStreamTest, AClientIsHeardOnlyAfterItsHelloWasAccepted)
{
    EMemoryArchive stream;
    Put(&stream, new MPMapLoadedEvent());
    Put(&stream, new MPReportCommandPosEvent(kit::Vector(1.0f, 2.0f, 3.0f)));
    const auto reader = ReaderOf(stream);
    // player 3 has no name yet: everything is read, nothing runs
    EXPECT_EQ(ExecuteMPEventStream(reader.get(), 3), MPStreamResult::kDone);
    EXPECT_FALSE(mGame->GetPlayerSlot(3)->IsMapLoaded());
    EXPECT_EQ(mGame->GetPlayerCamera(3).x, 0.0f);
}

// Streams that break: the loop stops and the sender must be dropped.
TEST_F(MPEventStreamTest, AStrayOrDamagedEventEndsTheStreamUnrun)
{
    // The sender is passed on to the loop: -1 stands for the server, any other number for a
    // player.
    struct Case
    {
        const char* what;
        int32_t sender;
        std::function<void(EMemoryArchive*)> write;
        int32_t cutBits; // bits taken off the end
    };
    const std::vector<Case> cases = {
        {"a server class from a client", 1, [](EMemoryArchive* s) { Put(s, new MPSyncEvent(70)); }, 0},
        {"a client class from the server", -1, [](EMemoryArchive* s) { Put(s, new MPMapLoadedEvent()); }, 0},
        {"a refused time", -1, [](EMemoryArchive* s) { Put(s, new MPUpdateSceneTimeEvent(25, 0, 0)); }, 0},
        {"a table string cut inside its text", -1,
         [](EMemoryArchive* s)
         {
             // Built step by step because its fields are set after construction.
             auto* event = new MPChangePrototypeEvent();
             event->mObjectId = 3;
             event->mFile = BLWString(u"Prototypes/Truck.k7p");
             Put(s, event);
         },
         20},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Cleared before writing so that the file name goes out as text. As a reference it would
        // have no text for the cut to fall into.
        EArchiveStringTable::GetInstance()->Clear();
        // The state is put back for each case, so that the checks below see the effect of this
        // stream alone.
        mGame->SetServerTick(-1);
        mGame->GetPlayerSlot(1)->SetConnected(true);
        const SceneTime before = mScene->GetTargetTime();
        EMemoryArchive stream;
        c.write(&stream);
        // what follows the broken event must not run either
        EMemoryArchive tail;
        // An event its sender is entitled to send, so if it does not run, the reason is the broken
        // event before it and not its own class.
        Put(&tail, c.sender < 0 ? static_cast<MPEvent*>(new MPSyncEvent(80)) : new MPMapLoadedEvent());
        std::unique_ptr<EMemoryArchive> reader;
        if (c.cutBits > 0)
        {
            // No tail here: bits added after the cut would be read as the missing end of the text.
            // The 20 bits taken off are the last two and a half bytes of the string.
            reader = ReaderOf(stream, stream.GetSize() - c.cutBits);
        }
        else
        {
            stream.AppendArchive(&tail);
            reader = ReaderOf(stream);
        }
        // The reader must not know the strings from the writing.
        EArchiveStringTable::GetInstance()->Clear();
        EXPECT_EQ(ExecuteMPEventStream(reader.get(), c.sender), MPStreamResult::kBroken);
        EXPECT_EQ(mGame->GetServerTick(), -1);
        EXPECT_FALSE(mGame->GetPlayerSlot(1)->IsMapLoaded());
        // The refused time has hour 25, so an event that ran after all would show in the hours.
        EXPECT_EQ(mScene->GetTargetTime().hours, before.hours);
    }
}

TEST_F(MPEventStreamTest, AnEventWithANonFiniteNumberIsReadButNotRun)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        // Each of the first three cases has its bad number in another component, so a check of x
        // alone would not be enough.
        kit::Vector position;
        bool runs;
    };
    const std::vector<Case> cases = {
        {kit::Vector(nan, 1.0f, 2.0f), false},
        {kit::Vector(1.0f, inf, 2.0f), false},
        {kit::Vector(1.0f, 2.0f, -inf), false},
        {kit::Vector(7.0f, 8.0f, 9.0f), true},
    };
    for (const Case& c : cases)
    {
        EPlayerInfo* player = mGame->GetPlayerSlot(1);
        // Takes back the loaded map of the round before, which would otherwise satisfy the last
        // check. The name is set again because without it nothing from this player runs.
        player->Reset();
        player->SetConnected(true);
        player->SetName(BLWString(u"one"));
        mGame->SetPlayerCamera(1, kit::Vector(0.0f, 0.0f, 0.0f));
        EMemoryArchive stream;
        Put(&stream, new MPReportCommandPosEvent(c.position));
        Put(&stream, new MPMapLoadedEvent());
        const auto reader = ReaderOf(stream);
        EXPECT_EQ(ExecuteMPEventStream(reader.get(), 1), MPStreamResult::kDone);
        // Looking at x is enough: the cases with a bad y or z have an x of 1, so a camera still at
        // 0 shows that the event did not run.
        EXPECT_EQ(mGame->GetPlayerCamera(1).x, c.runs ? 7.0f : 0.0f);
        // the stream goes on after the event that did not run
        EXPECT_TRUE(mGame->GetPlayerSlot(1)->IsMapLoaded());
    }
}

TEST_F(MPEventStreamTest, WriteNowAndFlushWriteIdAndPayloadInOrder)
{
    EMemoryArchive expected;
    // The immediate write serves as the model for the queue. The reason event carries its text
    // with a length and not through the table, so writing it twice gives the same bits.
    Put(&expected, new MPSetActivePlayerEvent(2));
    Put(&expected, new MPSyncEvent(9));
    Put(&expected, new MPDisconnectionReasonEvent(BLString("ID_X")));

    MPEventQueue queue;
    queue.Push(new MPSetActivePlayerEvent(2));
    queue.Push(nullptr);
    queue.Push(new MPSyncEvent(9));
    queue.Push(new MPDisconnectionReasonEvent(BLString("ID_X")));
    // Four pushes but three events: the null one is not taken in.
    EXPECT_EQ(queue.GetCount(), 3);
    EMemoryArchive flushed;
    queue.Flush(&flushed);
    EXPECT_EQ(queue.GetCount(), 0);
    EXPECT_EQ(BitsOf(flushed), BitsOf(expected));

    // a second flush writes nothing
    EMemoryArchive again;
    queue.Flush(&again);
    EXPECT_EQ(again.GetSize(), 0);
}

// Recorded streams both ways, damaged by a seeded generator: flipped bits,
// cuts, stray ids and huge counts. Every stream ends, nothing is left
// allocated, and the worst outcome is the sender dropped.
TEST_F(MPEventStreamTest, DamagedStreamsEndWithAtMostTheSenderDropped)
{
    EArchiveStringTable* table = EArchiveStringTable::GetInstance();
    // Returns the bytes together with the exact number of bits, because a stream may end inside a
    // byte; the model event's bool alone shifts everything after it by one.
    const auto record = [table](const std::vector<MPEvent*>& events)
    {
        table->Clear();
        EMemoryArchive stream;
        for (MPEvent* event : events)
            Put(&stream, event);
        const int32_t bits = stream.GetSize();
        std::vector<uint8_t> bytes(static_cast<size_t>((bits + 7) / 8));
        stream.CopyTo(bytes.data(), static_cast<int32_t>(bytes.size()));
        return std::make_pair(bytes, bits);
    };
    auto* prototype = new MPChangePrototypeEvent();
    prototype->mObjectId = 3;
    prototype->mFile = BLWString(u"Prototypes/Truck.k7p");
    const auto fromServer = record(
        {new MPSyncEvent(12), new MPSetActivePlayerEvent(1), new MPUpdateSceneTimeEvent(10, 20, 30),
         prototype, new MPChangeModelAsfEvent(4, true), new MPDisconnectionReasonEvent(BLString("ID_X"))});
    const auto fromClient =
        record({new MPMapLoadedEvent(), new MPSelectionChangedEvent(std::vector<int32_t>{1, 2, 3}),
                new MPReportCommandPosEvent(kit::Vector(1.0f, 2.0f, 3.0f)), new MPAckPingEvent(2.5)});

    // A fixed seed gives the same damage in each run, so a round that fails can be repeated.
    std::mt19937 random(4100);
    int32_t broken = 0;
    for (int32_t round = 0; round < 400; ++round)
    {
        const bool client = round % 2 == 1;
        // The game takes the side that receives the stream: it serves in the odd rounds, which
        // play a client's stream, and not in the even ones.
        mGame->SetGameType(client ? 3 : 6);
        // These are copies, so the damage of one round does not carry over into the next.
        auto [bytes, bits] = client ? fromClient : fromServer;
        // Spare zero bytes behind the stream. The bit count stays as it is, so they do not become
        // part of what is read.
        bytes.resize(bytes.size() + 8, 0);
        // A number from 0 up to but not including the limit, which must be above 0. The plain
        // remainder gives the same numbers with any standard library, which the standard's
        // distributions do not promise.
        const auto at = [&](int32_t limit)
        { return static_cast<int32_t>(random() % static_cast<uint32_t>(limit)); };
        // Rounds go in pairs, one stream from each side with the same kind of damage: 0 and 1 flip
        // bits, 2 and 3 cut, 4 and 5 write a stray id, 6 and 7 a huge count. In 400 rounds each
        // combination comes up 50 times.
        switch (round / 2 % 4)
        {
        case 0: // bit flips
            // The limit is drawn again at each pass, so between one and four flips are made. Two
            // may hit the same bit and cancel out.
            for (int32_t k = 0; k < 1 + at(4); ++k)
            {
                const int32_t bit = at(bits);
                bytes[static_cast<size_t>(bit / 8)] ^= static_cast<uint8_t>(0x80 >> (bit % 8));
            }
            break;
        case 1: // a cut
            // One more than the size, so that both an empty stream and an uncut one can come up.
            bits = at(bits + 1);
            break;
        case 2: // a stray id or a huge count written over 32 bits anywhere
        case 3:
        {
            const int32_t bit = at(bits);
            // The stray ids run from -10 to 109, the negative ones wrapping to large unsigned
            // values with the same bits. The huge counts run from 0x7fffff00 to 0x7fffffff, the
            // top of the positive 32-bit range.
            const uint32_t value =
                round / 2 % 4 == 2 ? static_cast<uint32_t>(at(120) - 10) : 0x7fffff00u + random() % 256;
            // Stops at the end of the stream, so near the end only the upper bits of the value are
            // written.
            for (int32_t k = 0; k < 32 && bit + k < bits; ++k)
            {
                const auto byte = static_cast<size_t>((bit + k) / 8);
                const auto mask = static_cast<uint8_t>(0x80 >> ((bit + k) % 8));
                // Highest bit first, the order in which the archive stores its bits; the start may
                // lie inside a byte or a field.
                const bool set = (value & (1u << (31 - k))) != 0;
                bytes[byte] = static_cast<uint8_t>(set ? bytes[byte] | mask : bytes[byte] & ~mask);
            }
            break;
        }
        }
        // Strings from the recording or an earlier round would let a damaged reference find an
        // entry that a fresh receiver does not have.
        table->Clear();
        EMemoryArchive reader;
        reader.AppendBits(bytes.data(), bits);
        // Player 1 has a name, so the client's events are run and not merely read.
        const MPStreamResult result = ExecuteMPEventStream(&reader, client ? 1 : -1);
        if (result == MPStreamResult::kBroken)
            ++broken;
        else
            EXPECT_EQ(result, MPStreamResult::kDone);
        // Events that ran may have queued others; they are dropped here so that they do not pile
        // up over the rounds.
        mGame->GetEventsToClients().Clear();
        mGame->GetEventsToServer().Clear();
    }
    // the damage was real: some streams had to be given up
    EXPECT_GT(broken, 0);
}

} // namespace
