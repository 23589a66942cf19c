/*
 * Checks how a scene takes in ground spots, when adding one queues an event for the clients, and
 * whether that event rebuilds an equal spot on the receiving side. Spots are made with new,
 * placed, and handed to the scene, which tells the clients or not by the type of the running game.
 * The event is followed from the server's list through an archive and back into the scene, and the
 * last test clears the scene's spots together with the renderer that draws them.
 */
#include "../SceneTestFixture.h"
#include "game/events/MPEventIds.h"
#include "game/events/MPSpotEvents.h"
#include "game/persons/EPerson.h"
#include "game/world/EGroundSpots.h"
#include "ge_baselib/EMemoryArchive.h"

namespace
{

class SceneSpotsTest : public SceneTest
{
protected:
    // The size of 32 given here comes back as a target size of 80 in the event test, 2.5 times as
    // much, while the 60 is kept unchanged as the lifetime.
    EBloodSpot* PlacedSpot(EActor* owner, bool grown)
    {
        auto* spot = new EBloodSpot();
        spot->Place(owner, kit::Vector(10, 20, 30, 1), 32.0f, 60.0f, grown);
        return spot;
    }
};

TEST_F(SceneSpotsTest, BloodSpotEventsOnlyWhenServing)
{
    struct Case
    {
        int32_t gameType; // -1: no game
        int32_t events;
    };
    // 3 host match and 7 server started serve; 0 local, 1 lobby, 4 and 6
    // client states do not
    const Case cases[] = {{-1, 0}, {0, 0}, {1, 0}, {3, 1}, {4, 0}, {6, 0}, {7, 1}};
    for (const Case& c : cases)
    {
        // Destroying the game first gives the -1 case no game at all and keeps the events of the
        // case before out of the count.
        QOR::Game::Destroy();
        QOR::Game* game = c.gameType >= 0 ? StartGame(c.gameType) : nullptr;
        const size_t before = mScene->GetBloodSpots().size();
        mScene->AddBloodSpot(PlacedSpot(nullptr, false));
        EXPECT_EQ(mScene->GetBloodSpots().size(), before + 1) << c.gameType;
        // Without a game there is no event list to look at, but the spot must have reached the
        // scene all the same.
        if (game == nullptr)
            continue;
        ASSERT_EQ(game->GetEventsToClients().GetCount(), c.events) << c.gameType;
    }
    mScene->AddBloodSpot(nullptr);
    // The scene is not cleared between the cases, so one spot from each of the seven remains, and
    // the null added last must not count.
    EXPECT_EQ(mScene->GetBloodSpots().size(), std::size(cases));
}

TEST_F(SceneSpotsTest, TheEventCarriesTheSpotAndTheClientLaysTheSame)
{
    auto* owner = new EPerson();
    mScene->AddActor(owner, false);
    QOR::Game* game = StartGame(3);
    EBloodSpot* spot = PlacedSpot(owner, true);
    mScene->AddBloodSpot(spot);
    ASSERT_EQ(game->GetEventsToClients().GetCount(), 1);
    auto* event = static_cast<MPAddBloodspotEvent*>(game->GetEventsToClients().GetAt(0));
    EXPECT_EQ(event->GetWireId(), kMPAddBloodspotEvent);
    EXPECT_EQ(event->GetWireId(), 81);
    EXPECT_STREQ(event->GetName(), "MPAddBloodspotEvent");
    EXPECT_EQ(event->mOwnerId, owner->GetId());
    EXPECT_TRUE(event->mPosition.IsNear(kit::Vector(10, 20, 30, 1), 0.0f));
    EXPECT_EQ(event->mPosition.w, 1.0f);
    EXPECT_FLOAT_EQ(event->mTargetSize, 80.0f);
    EXPECT_FLOAT_EQ(event->mLifetime, 60.0f);
    EXPECT_EQ(event->mFullSize, 1);

    EMemoryArchive out;
    ASSERT_TRUE(event->Write(&out));
    const uint32_t bits = out.GetStream()->GetBitLength();
    // the wire: int32, 4 + 2 floats, a byte
    EXPECT_EQ(bits, 32u + 6u * 32u + 8u);
    MPAddBloodspotEvent received;
    EMemoryArchive in(*out.GetStream());
    ASSERT_TRUE(received.Read(&in));

    // the client: same owner, same target size, grown as the server's
    game->SetGameType(6);
    // The server's own event is dropped here, so that the count of 0 after Execute shows that a
    // client laying a spot sends nothing on.
    game->GetEventsToClients().Clear();
    received.Execute();
    ASSERT_EQ(mScene->GetBloodSpots().size(), 2u);
    const EBloodSpot& copy = *mScene->GetBloodSpots().back();
    EXPECT_EQ(copy.mOwnerId, owner->GetId());
    EXPECT_FLOAT_EQ(copy.mTargetSize, 80.0f);
    // The current size equals the target at once because mFullSize travelled as 1; without that
    // byte the client would not know that the spot had finished growing.
    EXPECT_FLOAT_EQ(copy.mSize, 80.0f);
    EXPECT_FLOAT_EQ(copy.mLifetime, 60.0f);
    EXPECT_TRUE(copy.mPosition.IsNear(kit::Vector(10, 20, 30), 0.0f));
    EXPECT_EQ(game->GetEventsToClients().GetCount(), 0);

    // a spot still growing says so
    EBloodSpot small;
    small.Place(nullptr, kit::Vector(0, 0, 0), 32.0f, 60.0f, false);
    MPAddBloodspotEvent growing(small);
    EXPECT_EQ(growing.mFullSize, 0);
    // A spot without an owner travels with the identifier -1.
    EXPECT_EQ(growing.mOwnerId, -1);
    mScene->AddBloodSpot(PlacedSpot(nullptr, false));

    // a cut event is refused
    for (uint32_t cut = 0; cut < bits; ++cut)
    {
        EMemoryArchive cutOut;
        // Each pass copies the first bits again from the start, so the read position must go back
        // first. All lengths from 0 to 231 of the 232 bits are tried, which includes cuts inside a
        // field.
        out.GetStream()->SeekRead(0);
        cutOut.GetStream()->WriteStream(*out.GetStream(), cut);
        EMemoryArchive cutIn(*cutOut.GetStream());
        MPAddBloodspotEvent damaged;
        EXPECT_FALSE(damaged.Read(&cutIn)) << cut;
    }
}

TEST_F(SceneSpotsTest, ClearDeletesEverySpotAndEmptiesTheRenderer)
{
    mScene->AddBloodSpot(PlacedSpot(nullptr, false));
    auto* burned = new EBurnedSpot();
    burned->Place(nullptr, kit::Vector(0, 0, 0), 10.0f, 180.0f, false);
    mScene->GetBurnedSpots().emplace_back(burned);
    auto* print = new ETrackPrint();
    print->Place(kit::Vector(0, 0, 0), kit::Vector(10, 0, 0), 5.0f, BLString("footsteps.dds"), 10.0f, true);
    mScene->GetTrackPrints().emplace_back(print);
    EIconRenderer* renderer = mScene->GetIconRenderer();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->GetGroupCount(), 3);

    mScene->Clear();
    EXPECT_TRUE(mScene->GetBloodSpots().empty());
    EXPECT_TRUE(mScene->GetBurnedSpots().empty());
    EXPECT_TRUE(mScene->GetTrackPrints().empty());
    EXPECT_EQ(renderer->GetGroupCount(), 0);
    // Clear empties the renderer but keeps the object, so a pointer taken before it still matches.
    EXPECT_EQ(mScene->GetIconRenderer(), renderer);

    // spots still held when the scene goes are deleted with it
    mScene->AddBloodSpot(PlacedSpot(nullptr, false));
    ETrackPrint* late = new ETrackPrint();
    late->Place(kit::Vector(0, 0, 0), kit::Vector(10, 0, 0), 5.0f, BLString("skidmarks.dds"), 10.0f, true);
    mScene->GetTrackPrints().emplace_back(late);
}

} // namespace
