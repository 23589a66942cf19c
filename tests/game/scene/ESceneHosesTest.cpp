/*
 * Tests how the scene adds, removes, saves and loads firehoses, and how adding and removing travel
 * as multiplayer events. A link shows in the scene's hose map, in the hose and in both its ends,
 * so the tests make a pair of ends, act through the scene and then read all of these back. The
 * identifier counter is static state shared by the hoses, and the save tests set it to zero before
 * loading to see what the load does to it.
 */
#include "../world/FirehoseTestFixture.h"
#include "game/events/MPEventIds.h"
#include "game/events/MPHoseEvents.h"
#include "ge_baselib/EMemoryArchive.h"

#include <vector>

namespace
{

class ESceneHosesTest : public FirehoseTest
{
protected:
    struct Ends
    {
        EPerson* person;
        EObject* source;
    };
    // Each call makes a new pair, so several hoses in one test don't compete for a person or a
    // source.
    Ends MakeEnds() { return {MakePerson(), MakeSource(kit::Vector(0.0f, 0.0f, 3.5f))}; }
};

TEST_F(ESceneHosesTest, AddingLinksBothEndsAndATakenIdentifierMakesNothing)
{
    const Ends a = MakeEnds();
    EFirehose* hose = mScene->AddFirehose(a.person, a.source, 7);
    ASSERT_NE(hose, nullptr);
    EXPECT_EQ(hose->GetId(), 7);
    EXPECT_EQ(mScene->GetFirehose(7), hose);
    EXPECT_EQ(hose->GetPerson(), a.person);
    EXPECT_EQ(hose->GetSource(), a.source);
    EXPECT_EQ(a.person->GetFirehoseId(), 7);
    EXPECT_EQ(a.source->GetFirehoseId(), 7);
    // The marker is 1 while a hose is coupled to the source and 0 otherwise; the refused add below
    // must leave it at 0.
    EXPECT_EQ(a.source->mHoseMarker, 1);
    EXPECT_EQ(a.person->GetEquipment(), 256);
    EXPECT_NE(a.person->GetEquipmentEntity(), nullptr);
    // a negative identifier takes the counter's next value
    const Ends b = MakeEnds();
    EFirehose* counted = mScene->AddFirehose(b.person, b.source, -1);
    ASSERT_NE(counted, nullptr);
    // The result is 1 and not 8, so adding hose 7 under a given identifier did not move the
    // counter.
    EXPECT_EQ(counted->GetId(), 1);

    // the identifier is taken: nothing is made, linked or coupled
    const Ends c = MakeEnds();
    // Earlier output is dropped first, so the single line counted below can only come from the
    // refused add.
    mConsole->Forget();
    EXPECT_EQ(mScene->AddFirehose(c.person, c.source, 7), nullptr);
    EXPECT_EQ(mConsole->CountStartingWith('?'), 1u);
    EXPECT_EQ(mScene->GetFirehose(7), hose);
    EXPECT_EQ(mScene->GetFireHoses().GetCount(), 2);
    EXPECT_EQ(c.person->GetFirehoseId(), -1);
    EXPECT_EQ(c.source->GetFirehoseId(), -1);
    EXPECT_EQ(c.source->mHoseMarker, 0);
    EXPECT_EQ(c.person->GetEquipment(), 0);
    EXPECT_EQ(c.person->GetEquipmentEntity(), nullptr);
    EXPECT_EQ(hose->GetPerson(), a.person);
}

TEST_F(ESceneHosesTest, RemovingUncouplesAndRenewsTheEquipment)
{
    const Ends a = MakeEnds();
    ASSERT_NE(mScene->AddFirehose(a.person, a.source, 3), nullptr);
    // Kept only to compare addresses later; removing the hose replaces this entity, so it must not
    // be used through this pointer afterwards.
    const kit::Entity* held = a.person->GetEquipmentEntity();
    mScene->RemoveFirehose(3);
    EXPECT_EQ(mScene->GetFirehose(3), nullptr);
    EXPECT_EQ(mScene->GetFireHoses().GetCount(), 0);
    EXPECT_EQ(a.source->mHoseMarker, 0);
    EXPECT_EQ(a.source->GetFirehoseId(), -1);
    EXPECT_EQ(a.person->GetFirehoseId(), -1);
    // The person keeps the same equipment value after the removal, but the entity that shows it is
    // a new one.
    EXPECT_EQ(a.person->GetEquipment(), 256);
    EXPECT_NE(a.person->GetEquipmentEntity(), nullptr);
    EXPECT_NE(a.person->GetEquipmentEntity(), held);
    // an unknown identifier changes nothing
    mScene->RemoveFirehose(3);
    // -1 is what an unlinked person or source reports as its hose, so passing it on must be
    // harmless.
    mScene->RemoveFirehose(-1);
    EXPECT_EQ(a.person->GetEquipment(), 256);

    // removed while the map is walked: gone at once, deleted once
    ASSERT_NE(mScene->AddFirehose(a.person, a.source, 4), nullptr);
    ASSERT_NE(mScene->AddFirehose(MakePerson(), MakeSource(kit::Vector()), 5), nullptr);
    {
        // The loop steps on from a node whose hose it has just removed, so the node has to outlast
        // the removal while the lock is held. Lookups and the count must still show the hose as
        // gone at once.
        EScene::FirehoseMap::ScopedIterationLock lock(mScene->GetFireHoses());
        for (auto* node = mScene->GetFireHoses().First(); node != nullptr;
             node = mScene->GetFireHoses().Next(node))
            mScene->RemoveFirehose(node->mKey);
        EXPECT_EQ(mScene->GetFirehose(4), nullptr);
        EXPECT_EQ(mScene->GetFireHoses().GetCount(), 0);
    }
    // Checked again after the lock ends, since its release must not take the removed entries off
    // the count a second time.
    EXPECT_EQ(mScene->GetFireHoses().GetCount(), 0);
}

TEST_F(ESceneHosesTest, EventsGoToTheClientsOnlyWhenServing)
{
    struct Case
    {
        int32_t gameType;
        bool serving;
    };
    // local game, host match, client match, server started
    for (const Case c : {Case{0, false}, Case{3, true}, Case{6, false}, Case{7, true}})
    {
        SCOPED_TRACE(c.gameType);
        QOR::Game* game = StartGame(c.gameType);
        const Ends ends = MakeEnds();
        ASSERT_NE(mScene->AddFirehose(ends.person, ends.source, 12), nullptr);
        mScene->RemoveFirehose(12);
        MPEventQueue& queue = game->GetEventsToClients();
        std::vector<const MPEvent*> hoseEvents;
        // The queue may hold other events too, so only the two hose kinds are picked out, in the
        // order they were queued.
        for (int32_t i = 0; i < queue.GetCount(); ++i)
        {
            const int32_t id = queue.GetAt(i)->GetWireId();
            if (id == kMPAddFirehoseEvent || id == kMPRemoveFirehoseEvent)
                hoseEvents.push_back(queue.GetAt(i));
        }
        if (!c.serving)
        {
            EXPECT_TRUE(hoseEvents.empty());
        }
        else
        {
            ASSERT_EQ(hoseEvents.size(), 2u);
            ASSERT_EQ(hoseEvents[0]->GetWireId(), kMPAddFirehoseEvent);
            // The cast is unchecked, so the wire identifier has to be asserted before it.
            const auto* add = static_cast<const MPAddFirehoseEvent*>(hoseEvents[0]);
            EXPECT_EQ(add->mPersonId, ends.person->GetId());
            EXPECT_EQ(add->mSourceId, ends.source->GetId());
            EXPECT_EQ(add->mHoseId, 12);
            ASSERT_EQ(hoseEvents[1]->GetWireId(), kMPRemoveFirehoseEvent);
            EXPECT_EQ(static_cast<const MPRemoveFirehoseEvent*>(hoseEvents[1])->mHoseId, 12);
        }
        // The next round starts another game on this same scene, so this round's actors and game
        // go first.
        mScene->Clear();
        QOR::Game::Destroy();
    }
}

TEST_F(ESceneHosesTest, AClientLaysAndRemovesTheHoseItWasToldAbout)
{
    const Ends ends = MakeEnds();
    StartGame(6);
    EMemoryArchive out;
    // Both events go into one archive and are read back in the same order, so each read must take
    // exactly the bits its write produced.
    MPAddFirehoseEvent(ends.person->GetId(), ends.source->GetId(), 40).Write(&out);
    MPRemoveFirehoseEvent(40).Write(&out);
    EMemoryArchive in(*out.GetStream());
    MPAddFirehoseEvent add;
    ASSERT_TRUE(add.Read(&in));
    MPRemoveFirehoseEvent remove;
    ASSERT_TRUE(remove.Read(&in));
    // nothing more: a cut event is refused
    MPRemoveFirehoseEvent none;
    EXPECT_FALSE(none.Read(&in));

    add.Execute();
    EFirehose* hose = mScene->GetFirehose(40);
    ASSERT_NE(hose, nullptr);
    EXPECT_EQ(hose->GetPerson(), ends.person);
    EXPECT_EQ(hose->GetSource(), ends.source);
    // A client that carries out a received event must not queue it again for others.
    EXPECT_EQ(QOR::Game::GetInstance()->GetEventsToClients().GetCount(), 0);
    remove.Execute();
    EXPECT_EQ(mScene->GetFirehose(40), nullptr);
}

TEST_F(ESceneHosesTest, APersonDeletedUnderItsHoseLeavesNothingDangling)
{
    const Ends ends = MakeEnds();
    EFirehose* hose = mScene->AddFirehose(ends.person, ends.source, 2);
    ASSERT_NE(hose, nullptr);
    HoldNozzleAt(ends.person, kit::Vector(300.0f, 0.0f, 3.5f));
    // Updated once with both ends present, so the later updates run on a hose that has already
    // been laid out to the nozzle.
    hose->Update();
    mScene->RemoveActor(ends.person);
    hose->Update();
    EXPECT_EQ(hose->GetPerson(), nullptr);
    // the source goes as well; the scene's clear then deletes the hose
    mScene->RemoveActor(ends.source);
    EXPECT_EQ(hose->GetSource(), nullptr);
    hose->Update();
    mScene->Clear();
    EXPECT_EQ(mScene->GetFireHoses().GetCount(), 0);
    // a new hose after the clear links its own ends
    const Ends again = MakeEnds();
    ASSERT_NE(mScene->AddFirehose(again.person, again.source, 2), nullptr);
    EXPECT_EQ(again.person->GetFirehoseId(), 2);
}

TEST_F(ESceneHosesTest, TheSavePartRoundTripsAndRaisesTheCounter)
{
    const Ends a = MakeEnds();
    const Ends b = MakeEnds();
    ASSERT_NE(mScene->AddFirehose(a.person, a.source, 5), nullptr);
    ASSERT_NE(mScene->AddFirehose(b.person, b.source, 90), nullptr);
    HoldNozzleAt(a.person, kit::Vector(300.0f, 0.0f, 3.5f));
    // The update takes the nozzle's position over as the hose's end point, which is compared after
    // loading.
    mScene->GetFirehose(5)->Update();
    EMemoryArchive out;
    out.SetVersion(291);
    ASSERT_TRUE(mScene->SerializeFireHosesTo(&out));

    // another session: the counter starts low, hose 5 is not there
    mScene->RemoveFirehose(5);
    mScene->RemoveFirehose(90);
    EFirehose::SetIdCounter(0);
    // a hose that holds identifier 90 already stays, the one read is dropped
    const Ends c = MakeEnds();
    EFirehose* kept = mScene->AddFirehose(c.person, c.source, 90);
    ASSERT_NE(kept, nullptr);
    EMemoryArchive in(*out.GetStream());
    // The reader is given the version the part was written with.
    in.SetVersion(291);
    ASSERT_TRUE(mScene->SerializeFireHosesFrom(&in));
    // Two hoses: 5 from the save and the 90 that was already there.
    EXPECT_EQ(mScene->GetFireHoses().GetCount(), 2);
    EXPECT_EQ(mScene->GetFirehose(90), kept);
    EXPECT_EQ(c.person->GetFirehoseId(), 90);
    EFirehose* loaded = mScene->GetFirehose(5);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetPerson(), a.person);
    EXPECT_EQ(loaded->GetSource(), a.source);
    EXPECT_TRUE(loaded->GetEndPoint().IsNear(kit::Vector(300.0f, 0.0f, 3.5f), 1e-3f));
    // the next new hose comes above every identifier read
    EXPECT_EQ(EFirehose::GetIdCounter(), 90);
    EFirehose* next = mScene->AddFirehose(MakePerson(), MakeSource(kit::Vector()), -1);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetId(), 91);
}

TEST_F(ESceneHosesTest, ADamagedSavePartLeavesTheHosesAsTheyWere)
{
    const Ends a = MakeEnds();
    ASSERT_NE(mScene->AddFirehose(a.person, a.source, 5), nullptr);
    ASSERT_NE(mScene->AddFirehose(MakePerson(), MakeSource(kit::Vector()), 6), nullptr);
    EMemoryArchive out;
    out.SetVersion(291);
    ASSERT_TRUE(mScene->SerializeFireHosesTo(&out));
    const uint32_t bits = out.GetStream()->GetBitLength();
    // With hose 6 gone and the counter at zero, anything a failed load leaves behind would show.
    mScene->RemoveFirehose(6);
    EFirehose::SetIdCounter(0);

    // The cuts run from an empty part to one that lacks just its last bit.
    for (uint32_t cut : {0u, 40u, bits / 2, bits - 1})
    {
        EMemoryArchive cutOut;
        // Every round copies from the first bit, so the read position is set back first.
        out.GetStream()->SeekRead(0);
        cutOut.GetStream()->WriteStream(*out.GetStream(), cut);
        EMemoryArchive in(*cutOut.GetStream());
        in.SetVersion(291);
        mConsole->Forget();
        EXPECT_FALSE(mScene->SerializeFireHosesFrom(&in)) << cut;
        EXPECT_EQ(mScene->GetFireHoses().GetCount(), 1) << cut;
        EXPECT_EQ(mScene->GetFirehose(6), nullptr) << cut;
        EXPECT_EQ(a.person->GetFirehoseId(), 5) << cut;
        EXPECT_EQ(a.source->GetFirehoseId(), 5) << cut;
        // Unlike a successful load, a failed one must not raise the counter, whatever identifiers
        // it got through.
        EXPECT_EQ(EFirehose::GetIdCounter(), 0) << cut;
    }
    // a record under another identifier than its entry
    EMemoryArchive renamed;
    renamed.SetVersion(291);
    renamed.WriteCount(1);
    // The entry says 8 while the record that follows was written by hose 5, so the two disagree.
    renamed.WriteInt(8);
    ASSERT_TRUE(mScene->GetFirehose(5)->SerializeTo(&renamed));
    EMemoryArchive in(*renamed.GetStream());
    in.SetVersion(291);
    mConsole->Forget();
    EXPECT_FALSE(mScene->SerializeFireHosesFrom(&in));
    EXPECT_TRUE(mConsole->Has("hose->SerializeFrom failed"));
    EXPECT_EQ(mScene->GetFirehose(8), nullptr);
    // The refused record carried hose 5's own identifier, yet the live hose 5 must keep its
    // person.
    EXPECT_EQ(a.person->GetFirehoseId(), 5);
}

} // namespace
