// The basket animation event of the turntable ladder: queued only on a
// serving machine, its wire form, what a client does with it, and a cut
// event.

#include "BasketFixture.h"

#include "game/events/MPLadderEvents.h"
#include "game/objects/EObject.h"
#include "ge_baselib/EArchiveStringTable.h"
#include "ge_baselib/EMemoryArchive.h"

#include <memory>
#include <vector>

using baskettest::BasketTest;

namespace
{

constexpr int32_t kSinglePlayer = 0;
constexpr int32_t kServing = 3;
constexpr int32_t kClient = 4;

std::unique_ptr<EMemoryArchive> Readable(EMemoryArchive& written)
{
    return std::make_unique<EMemoryArchive>(*written.GetStream());
}

std::unique_ptr<EMemoryArchive> Cut(EMemoryArchive& written, int32_t bits)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(written.GetSize() + 7) / 8 + 1);
    written.CopyTo(bytes.data(), static_cast<int32_t>(bytes.size()));
    EMemoryArchive cut;
    cut.AppendBits(bytes.data(), bits);
    return std::make_unique<EMemoryArchive>(*cut.GetStream());
}

using BasketAnimEventTest = BasketTest;

TEST_F(BasketAnimEventTest, AServingMachineTellsItsClientsWhichAnimationTheBasketPlays)
{
    QOR::Game* game = QOR::Game::GetInstance();
    EVehicle* truck = AddPlacedTruck(kit::Vector(0.0f, 0.0f, 0.0f));
    ASSERT_NE(truck, nullptr);
    EVFTurntableLadder& ladder = Ladder(truck);

    // alone or as a client nothing is queued
    for (int32_t type : {kSinglePlayer, kClient})
    {
        game->SetGameType(type);
        game->GetEventsToClients().Clear();
        MPPlayDLKBasketAnimEvent::Broadcast(*truck, "dlk_basket_down");
        EXPECT_EQ(game->GetEventsToClients().GetCount(), 0) << type;
    }

    game->SetGameType(kServing);
    game->GetEventsToClients().Clear();
    EArchiveStringTable::Create()->Clear();
    MPPlayDLKBasketAnimEvent::Broadcast(*truck, "dlk_basket_down");
    ASSERT_EQ(game->GetEventsToClients().GetCount(), 1);
    auto* sent = dynamic_cast<MPPlayDLKBasketAnimEvent*>(game->GetEventsToClients().GetAt(0));
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->GetWireId(), 36);
    EXPECT_EQ(sent->mVehicleId, truck->GetId());
    EXPECT_STREQ(sent->mAnimation.GetText(), "dlk_basket_down");

    EMemoryArchive archive;
    ASSERT_TRUE(sent->Write(&archive));
    game->GetEventsToClients().Clear();

    // the client reads it with a fresh string table and plays it on the
    // basket and the cannon
    EArchiveStringTable::Create()->Clear();
    game->SetGameType(kClient);
    auto readable = Readable(archive);
    MPPlayDLKBasketAnimEvent received;
    ASSERT_TRUE(received.Read(readable.get()));
    EXPECT_EQ(received.mVehicleId, truck->GetId());
    EXPECT_STREQ(received.mAnimation.GetText(), "dlk_basket_down");
    received.Execute();
    EXPECT_STREQ(ladder.GetBasket()->GetCurrentAnimationName().GetText(), "dlk_basket_down");
    EXPECT_STREQ(ladder.GetCannon()->GetCurrentAnimationName().GetText(), "dlk_basket_down");
    EXPECT_EQ(game->GetEventsToClients().GetCount(), 0);

    // a vehicle of another kind, or none, ignores it
    truck->SetFunctionType(0);
    MPPlayDLKBasketAnimEvent other(truck->GetId(), BLString("dlk_basket_up"));
    other.Execute();
    EXPECT_STREQ(ladder.GetBasket()->GetCurrentAnimationName().GetText(), "dlk_basket_down");
    MPPlayDLKBasketAnimEvent missing(9999, BLString("dlk_basket_up"));
    missing.Execute();

    // a cut event is refused and changes nothing
    for (int32_t bits : {0, 16, 32, 40})
    {
        EArchiveStringTable::Create()->Clear();
        auto cut = Cut(archive, bits);
        MPPlayDLKBasketAnimEvent damaged;
        EXPECT_FALSE(damaged.Read(cut.get())) << bits;
        EXPECT_EQ(damaged.mVehicleId, -1) << bits;
        EXPECT_TRUE(damaged.mAnimation.IsEmpty()) << bits;
    }
}

} // namespace
