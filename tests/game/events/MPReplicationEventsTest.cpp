// Object replication: the host's records of a tick (which actors, in what
// frame), the client's reading of them with its stops, and the create and
// remove events' effect on a scene.

#include "../SceneTestFixture.h"
#include "game/controller/GameNetwork.h"
#include "game/events/MPEventIds.h"
#include "game/events/MPEventStream.h"
#include "game/events/MPObjectDataEvent.h"
#include "game/events/MPObjectEvents.h"
#include "game/vehicles/EVehicle.h"
#include "game/world/EActorTypes.h"
#include "ge_baselib/EArchiveStringTable.h"
#include "ge_baselib/EMemoryArchive.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{

std::string NameOf(const EActor* actor)
{
    std::string out;
    const BLWString& name = actor->GetName();
    for (int32_t i = 0; i < name.Length(); ++i)
        out.push_back(static_cast<char>(name.GetAt(i)));
    return out;
}

// A reader over the first `bits` bits of what was written.
std::unique_ptr<EMemoryArchive> ReaderOf(EMemoryArchive& written, int32_t bits = -1)
{
    const int32_t all = written.GetSize();
    std::vector<uint8_t> bytes(static_cast<size_t>((all + 7) / 8) + 1);
    written.CopyTo(bytes.data(), static_cast<int32_t>(bytes.size()));
    auto reader = std::make_unique<EMemoryArchive>();
    reader->AppendBits(bytes.data(), bits < 0 ? all : bits);
    return reader;
}

class MPReplicationEventsTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        EArchiveStringTable::Create()->Clear();
        // a serving host in a match: registered actors get their last-sent
        // copies and join the network queue
        mGame = StartGame(3);
    }

    EVehicle* AddVehicle(const char16_t* name)
    {
        auto* vehicle = static_cast<EVehicle*>(mScene->AddActor(new EVehicle(), false));
        vehicle->SetName(BLWString(name));
        return vehicle;
    }

    // The host's records of one tick, sent as the event through a stream
    // and run on "the client": the same scene, whose names the test set
    // back first. The client's table starts empty as the host's did.
    int32_t SendAndRun(EMemoryArchive& records)
    {
        EMemoryArchive stream;
        WriteMPEventNow(&stream, new MPObjectDataEvent(&records));
        EArchiveStringTable::GetInstance()->Clear();
        const auto reader = ReaderOf(stream);
        int32_t id = -1;
        EXPECT_GT(reader->ReadInt(&id), 0);
        EXPECT_EQ(id, kMPObjectDataEvent);
        MPObjectDataEvent in;
        EXPECT_TRUE(in.Read(reader.get()));
        mGame->SetGameType(6);
        in.Execute();
        mGame->SetGameType(3);
        EArchiveStringTable::GetInstance()->Clear();
        return in.GetRecordsRead();
    }

    // What the client shows before the records arrive.
    static void Forget(EActor* actor)
    {
        actor->SetName(BLWString(u"old"));
        actor->ClearNameDirty();
    }

    QOR::Game* mGame = nullptr;
};

TEST_F(MPReplicationEventsTest, OnlyChangedActorsAreWrittenAndATickWithoutChangesWritesNothing)
{
    EVehicle* a = AddVehicle(u"Alpha");
    EVehicle* b = AddVehicle(u"Bravo");
    // the names set after registration are the first changes
    EMemoryArchive first;
    EXPECT_EQ(QOR::ReplicateObjects(*mScene, &first, 524288), 2);
    EXPECT_GT(first.GetSize(), 2 * 32);

    EMemoryArchive quiet;
    EXPECT_EQ(QOR::ReplicateObjects(*mScene, &quiet, 524288), 0);
    EXPECT_EQ(quiet.GetSize(), 0) << "no changed object, no records and so no event";

    b->SetName(BLWString(u"Bravo2"));
    EMemoryArchive second;
    EXPECT_EQ(QOR::ReplicateObjects(*mScene, &second, 524288), 1);
    // the record opens with the changed actor's id
    const auto reader = ReaderOf(second);
    int32_t id = -1;
    ASSERT_GT(reader->ReadInt(&id), 0);
    EXPECT_EQ(id, b->GetId());
    EXPECT_NE(id, a->GetId());
}

TEST_F(MPReplicationEventsTest, TheClientTakesEachRecordsStateThroughTheWire)
{
    EVehicle* a = AddVehicle(u"Alpha");
    EVehicle* b = AddVehicle(u"Bravo");
    EVehicle* c = AddVehicle(u"Charlie");
    EMemoryArchive records;
    ASSERT_EQ(QOR::ReplicateObjects(*mScene, &records, 524288), 3);
    for (EActor* actor : {static_cast<EActor*>(a), static_cast<EActor*>(b), static_cast<EActor*>(c)})
        Forget(actor);
    EXPECT_EQ(SendAndRun(records), 3);
    EXPECT_EQ(NameOf(a), "Alpha");
    EXPECT_EQ(NameOf(b), "Bravo");
    EXPECT_EQ(NameOf(c), "Charlie");
}

TEST_F(MPReplicationEventsTest, RecordsAfterAnActorTheClientNoLongerHasAreLostForThatTickOnly)
{
    EVehicle* a = AddVehicle(u"Alpha");
    EVehicle* b = AddVehicle(u"Bravo");
    EVehicle* c = AddVehicle(u"Charlie");
    EMemoryArchive records;
    ASSERT_EQ(QOR::ReplicateObjects(*mScene, &records, 524288), 3);
    Forget(a);
    Forget(c);
    // the client removed b before the records came
    mScene->RemoveActor(b);
    EXPECT_EQ(SendAndRun(records), 1);
    EXPECT_EQ(NameOf(a), "Alpha");
    EXPECT_EQ(NameOf(c), "old") << "a delta without a length cannot be skipped";

    // the next tick carries fresh deltas
    c->SetName(BLWString(u"Charlie2"));
    EMemoryArchive next;
    ASSERT_EQ(QOR::ReplicateObjects(*mScene, &next, 524288), 1);
    Forget(c);
    EXPECT_EQ(SendAndRun(next), 1);
    EXPECT_EQ(NameOf(c), "Charlie2");
}

TEST_F(MPReplicationEventsTest, AnUnknownIdOrADamagedDeltaEndsTheTicksRecords)
{
    EVehicle* a = AddVehicle(u"Alpha");
    EMemoryArchive delta;
    ASSERT_EQ(QOR::ReplicateObjects(*mScene, &delta, 524288), 1);
    const int32_t whole = delta.GetSize();

    struct Case
    {
        const char* name;
        int32_t leadingId; // -1: none
        int32_t keepBits;  // of a's record; -1 all
        int32_t read;
        const char* nameAfter;
    };
    const Case cases[] = {
        {"the whole record", -1, -1, 1, "Alpha"},
        {"an id nobody has first", 999, -1, 0, "old"},
        {"the record cut inside its delta", -1, 40, 0, "old"},
        {"only part of an id", -1, 20, 0, "old"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EMemoryArchive records;
        if (c.leadingId >= 0)
            records.WriteInt(c.leadingId);
        const auto part = ReaderOf(delta, c.keepBits < 0 ? whole : c.keepBits);
        records.AppendArchive(part.get());
        Forget(a);
        EXPECT_EQ(SendAndRun(records), c.read);
        EXPECT_EQ(NameOf(a), c.nameAfter);
    }
}

TEST_F(MPReplicationEventsTest, ABudgetThatRunsOutLeavesTheRestWaitingLongerWhileUrgentOnesGo)
{
    EVehicle* a = AddVehicle(u"Alpha");
    EVehicle* b = AddVehicle(u"Bravo");
    EVehicle* c = AddVehicle(u"Charlie");
    EMemoryArchive first;
    ASSERT_EQ(QOR::ReplicateObjects(*mScene, &first, 524288), 3);

    // small energy losses may wait: one bit of budget lets the first go
    a->mEnergy -= 10.0f;
    b->mEnergy -= 10.0f;
    EMemoryArchive tight;
    EXPECT_EQ(QOR::ReplicateObjects(*mScene, &tight, 1), 1);
    EXPECT_EQ(a->GetNetRoundsWaited(), 0);
    EXPECT_EQ(b->GetNetRoundsWaited(), 1);

    // the one that waited goes before a newer small change
    a->mEnergy -= 10.0f;
    EMemoryArchive next;
    EXPECT_EQ(QOR::ReplicateObjects(*mScene, &next, 1), 1);
    const auto reader = ReaderOf(next);
    int32_t id = -1;
    ASSERT_GT(reader->ReadInt(&id), 0);
    EXPECT_EQ(id, b->GetId());
    EXPECT_EQ(a->GetNetRoundsWaited(), 1);
    EXPECT_EQ(b->GetNetRoundsWaited(), 0);

    // a large loss must go even without budget; the small one waits on
    c->mEnergy -= 100.0f;
    EMemoryArchive none;
    EXPECT_EQ(QOR::ReplicateObjects(*mScene, &none, 0), 1);
    const auto urgent = ReaderOf(none);
    ASSERT_GT(urgent->ReadInt(&id), 0);
    EXPECT_EQ(id, c->GetId());
    EXPECT_EQ(a->GetNetRoundsWaited(), 2);
}

TEST_F(MPReplicationEventsTest, CreateAndRemoveEventsMirrorActorsByIdAndRefuseWhatTheServerNeverSends)
{
    mGame->SetGameType(6);
    // an actor by type, with the id offset
    MPCreateActorEvent decal(kActorDecal, 77, true);
    decal.Execute();
    EActor* made = mScene->GetActor(1000077);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetType(), kActorDecal);
    // a taken id keeps its actor
    MPCreateActorEvent again(kActorDecal, 1000077, false);
    again.Execute();
    EXPECT_EQ(mScene->GetActor(1000077), made);

    struct Refused
    {
        const char* name;
        int32_t type;
        int32_t id;
    };
    const Refused refused[] = {
        {"a generic kind comes with its prototype", kActorVehicle, 80},
        {"no id", kActorDecal, -1},
        {"a type nobody has", 3, 81},
    };
    for (const Refused& r : refused)
    {
        SCOPED_TRACE(r.name);
        MPCreateActorEvent event(r.type, r.id, false);
        event.Execute();
        if (r.id >= 0)
        {
            EXPECT_EQ(mScene->GetActor(r.id), nullptr);
        }
    }

    // prototypes outside "base:" and "mod:", or missing, make nothing
    for (const char* file :
         {"local:Prototypes/x.k7p", "base:../../outside.k7p", "mod:Prototypes/missing.k7p"})
    {
        SCOPED_TRACE(file);
        MPCreateObjectEvent object(90, BLString(file));
        object.Execute();
        EXPECT_EQ(mScene->GetActor(90), nullptr);
    }

    MPRemoveObjectEvent unknown(5555);
    unknown.Execute();
    EXPECT_EQ(mScene->GetActor(1000077), made);
    MPRemoveObjectEvent remove(1000077);
    remove.Execute();
    EXPECT_EQ(mScene->GetActor(1000077), nullptr);
}

TEST_F(MPReplicationEventsTest, TheHostQueuesCreateAndRemoveForWhatJoinsAndLeavesItsScene)
{
    MPEventQueue& queue = mGame->GetEventsToClients();
    queue.Clear();
    EVehicle* vehicle = AddVehicle(u"Alpha");
    EActor* decal = mScene->CreateDecal();
    const int32_t decalId = decal->GetId();
    mScene->RemoveActor(decal);
    // what the objects bring along of their own (a vehicle's fire object)
    // comes as actors too; the three of the test in their order
    std::vector<std::string> seen;
    for (int32_t k = 0; k < queue.GetCount(); ++k)
    {
        const MPEvent* event = queue.GetAt(k);
        if (event->GetWireId() == kMPCreateObjectEvent &&
            static_cast<const MPCreateObjectEvent*>(event)->mId == vehicle->GetId())
            seen.push_back("object");
        else if (event->GetWireId() == kMPCreateActorEvent &&
                 static_cast<const MPCreateActorEvent*>(event)->mId == decalId)
        {
            EXPECT_EQ(static_cast<const MPCreateActorEvent*>(event)->mType, kActorDecal);
            seen.push_back("decal");
        }
        else if (event->GetWireId() == kMPRemoveObjectEvent &&
                 static_cast<const MPRemoveObjectEvent*>(event)->mId == decalId)
            seen.push_back("removed");
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"object", "decal", "removed"}));
    queue.Clear();
}

} // namespace
