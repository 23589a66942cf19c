/*
 * Pins down which game type numbers each predicate accepts, then takes one game controller through
 * type changes, player indices and event queues. The second test runs as one sequence, so its
 * later checks depend on the earlier calls.
 */
#include "game/controller/Game.h"
#include "game/events/MPObjectEvents.h"
#include "ge_baselib/ConsoleCapture.h"

#include <gtest/gtest.h>
#include <string>

namespace
{

TEST(GameTypes, PredicatesByType)
{
    // one character per type 0 to 12, then 13 and -1
    struct Row
    {
        const char* name;
        bool (*predicate)(int32_t);
        std::string expected;
    };
    // Character i belongs to the i-th number in the loop below. The client row, for example,
    // accepts 4, 5, 6, 8, 10, 11 and 13, so 13 is a client type although the network row rejects
    // it.
    const Row rows[] = {
        {"network", IsNetworkGameType,
         "0111111111111"
         "00"},
        {"host", IsHostGameType,
         "0111000101001"
         "00"},
        {"serving", IsServingGameType,
         "0001000101001"
         "00"},
        {"client", IsClientGameType,
         "0000111010110"
         "10"},
        {"world running", IsWorldRunningGameType,
         "1001001001111"
         "00"},
        {"lobby or loading", IsLobbyOrLoadingGameType,
         "0100100000000"
         "00"},
    };
    for (const Row& row : rows)
    {
        std::string got;
        for (int32_t type : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, -1})
            got += row.predicate(type) ? '1' : '0';
        EXPECT_EQ(got, row.expected) << row.name;
    }
}

TEST(GameTypes, ControllerStateAndQueues)
{
    vxtest::ConsoleCapture console;
    QOR::Game* game = QOR::Game::Create();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->GetGameType(), 0);
    EXPECT_TRUE(game->HasSinglePlayerRules());
    game->SetGameType(3);
    EXPECT_TRUE(game->IsServing());
    EXPECT_FALSE(game->HasSinglePlayerRules());
    // Going back to type 0 does not bring back the single-player rules that a new controller
    // starts with.
    game->SetGameType(0);
    EXPECT_FALSE(game->HasSinglePlayerRules());

    game->SetLocalPlayerIndex(2);
    EXPECT_TRUE(console.Has("Local player index is now set to 2"));
    EXPECT_EQ(game->GetActingPlayerIndex(), 2);
    // The given index replaces the local one until EndRemoteCommand.
    game->BeginRemoteCommand(3);
    EXPECT_EQ(game->GetActingPlayerIndex(), 3);
    game->EndRemoteCommand();
    EXPECT_EQ(game->GetActingPlayerIndex(), 2);

    // A null event is dropped, so the count below is 1, not 2.
    game->QueueEventToClients(nullptr);
    game->QueueEventToClients(new MPRemoveObjectEvent(4));
    game->QueueEventToServer(new MPCreateActorEvent(32, 5, false));
    EXPECT_EQ(game->GetEventsToClients().GetCount(), 1);
    EXPECT_EQ(game->GetEventsToServer().GetCount(), 1);
    QOR::Game::Destroy();

    EXPECT_EQ(k7_tickspersecond.GetInt(), 20);
    EXPECT_EQ(k7_firesteps.GetInt(), 5);
    EXPECT_FLOAT_EQ(k7_gamespeed.GetFloat(), 1.0f);
}

} // namespace
